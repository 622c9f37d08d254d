#pragma once

#include <QAnyStringView>
#include <QObject>
#include <QString>

#include <source_location>

/**
 * The child of \a parent of type T named \a name (any child of that type
 * when the name is empty), searched at every depth. A lookup that finds
 * nothing stops the test right there, naming the type and name it asked
 * for, the window it searched and the test line that asked, rather than
 * handing back a null pointer that crashes the run further on.
 */
template <typename T>
T *Child(const QObject *parent, QAnyStringView name = {},
    std::source_location where = std::source_location::current())
{
    const QString wanted = name.toString();
    T *child = parent ? parent->findChild<T *>(wanted) : nullptr;
    if (!child)
        qFatal("%s:%u: no %s named \"%s\" in %s \"%s\"", where.file_name(), unsigned(where.line()),
            T::staticMetaObject.className(), qPrintable(wanted),
            parent ? parent->metaObject()->className() : "(no window)",
            parent ? qPrintable(parent->objectName()) : "");
    return child;
}
