// The headers nearly every test file reads, compiled once into the shared
// precompiled header of the test code (cmake/OrvelTargets.cmake).
#pragma once

#include <QtTest>
#include <QApplication>
#include <QTemporaryDir>
#include <QProcess>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
