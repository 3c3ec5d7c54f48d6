// Precompiled once for every test program: the Qt headers most tests include (QtTest's
// module header brings all of QtCore), and the test registry, whose QTEST_MAIN must be seen
// before the test's own <QTest> include.
#pragma once
#include "../../cmake/BrivoPch.h"
#include "TestRegistry.h"
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
