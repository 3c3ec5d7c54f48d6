#pragma once

// Holds the one instance of T for the process. The composition root (or a test)
// installs it; if nobody did, first use creates one that lives until exit.
template <class T>
class Shared
{
public:
    static T &get()
    {
        if (!s_instance)
            s_instance = new T();
        return *s_instance;
    }
    static bool isSet() { return s_instance != nullptr; }
    // Installs instance (not owned); nullptr lets the next get() build a fresh one.
    static void set(T *instance) { s_instance = instance; }

private:
    static inline T *s_instance = nullptr;
};
