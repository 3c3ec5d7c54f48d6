#pragma once

// Holds the one instance of T for the process. The composition root installs it, so
// that a QML singleton's create() can return the app's own object; if nobody did, first
// use creates one that lives until exit. Logic takes its collaborators as arguments
// instead of asking here.
template<class T> class Shared
{
public:
    static T &get()
    {
        if (!s_instance)
            s_instance = new T();
        return *s_instance;
    }
    static bool isSet() { return s_instance != nullptr; }
    // The installed instance, or null; never creates one.
    static T *peek() { return s_instance; }
    // Installs instance (not owned); nullptr lets the next get() build a fresh one.
    static void set(T *instance) { s_instance = instance; }

private:
    static inline T *s_instance = nullptr;
};

// Installs an instance for the life of a scope and puts the previous one back when the
// scope ends, also when a test fails half-way and returns early.
template<class T> class ScopedShared
{
public:
    explicit ScopedShared(T *instance)
        : m_previous(Shared<T>::peek())
    {
        Shared<T>::set(instance);
    }
    ~ScopedShared() { Shared<T>::set(m_previous); }
    ScopedShared(const ScopedShared &) = delete;
    ScopedShared &operator=(const ScopedShared &) = delete;

private:
    T *m_previous;
};
