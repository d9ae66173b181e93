#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

/// The child of `parent` with this designer name, or null after a test failure naming it.
template <class T>
T* findControl(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
