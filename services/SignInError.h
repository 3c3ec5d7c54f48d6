#pragma once

#include <QString>

// The failure handed to a sign-in completion; message is what the caller may show.
struct SignInError
{
    QString message;
    bool operator==(const SignInError &) const = default;
};
