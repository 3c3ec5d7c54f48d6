// Precompiled into every test source: the headers most of them include, and the test
// registry, whose QTEST_MAIN must be seen before the test's own <QTest> include.
#pragma once
#include "../../cmake/BrivoPch.h"
#include "TestRegistry.h"
