#pragma once

// What went wrong with the store, for the sentence that tells the user
// (PersistenceController::Failure). On its own so that what only names a failure, such as
// the store-failure window, does not take in the store's whole class.
enum class StoreFailure {
    cannotOpen, // the store cannot be opened or read as this version's
    damaged, // SQLite found it corrupt while the app ran
    changedWhileRunning, // another program removed, replaced or overwrote the open file
    cannotMove, // a store of an earlier version could not be moved into the app group
    cannotKeepSaving, // the store can no longer write what keeps its saves safe (its
                      // folder's and stamp's write rights taken away while it ran)
};
