/*
 * Builds a PendingLogsViewModel on collaborators held in the same struct, wired to it by address
 * through dependencies() while the constructor runs; the store and the clock stay the caller's.
 */
#pragma once

#include "backend/APIClientHTTP.h"
#include "backend/AnalysisServices.h"
#include "backend/AppAnalysisStore.h"
#include "backend/FoodsLoggedCount.h"
#include "backend/PendingLogsViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/KeyValueSuite.h"
#include "platform/Scheduler.h"

// An analysis queue with every collaborator it needs that never sends anything: for
// tests of pages and models that show its cards.
struct InertQueue
{
    Scheduler scheduler;
    Haptics haptics;
    AnalyticsClient analytics;
    AppTermination termination;
    FoodsLoggedCount foodsLogged { KeyValueSuite::suite(QStringLiteral("inert-queue")) };
    // Declared last, so the members whose addresses it is given are built before it and destroyed
    // after it.
    PendingLogsViewModel queue;

    explicit InertQueue(PersistenceController &store, const Clock &clock = Clock::system())
        : queue(dependencies(store, clock))
    {
    }

private:
    PendingLogsViewModel::Dependencies dependencies(PersistenceController &store, const Clock &clock)
    {
        PendingLogsViewModel::Dependencies deps;
        deps.apiService.apiClient = APIClientHTTP::fromSettings(nullptr);
        deps.store = makeAppAnalysisStore(store, {});
        deps.termination = &termination;
        deps.scheduler = &scheduler;
        deps.haptics = &haptics;
        deps.analytics = &analytics;
        // The address of the caller's object, not a copy: a clock passed in has to outlive every
        // use of this pointer.
        deps.clock = &clock;
        deps.foodsLogged = &foodsLogged;
        return deps;
    }
};
