#pragma once

#include <QString>

class StoreError;

// What a page says when the store refused a write (or a read): a plain reason for the
// user, such as "the disk is full", never SQLite's own text ("database or disk is full
// Unable to commit transaction"), which stays for the log. A refusal of the store's own
// (a file another program replaced, a photo that could not be written) already reads as
// a reason and is passed on as it is.
namespace StoreErrorText {

QString forUser(const StoreError &error);

} // namespace StoreErrorText
