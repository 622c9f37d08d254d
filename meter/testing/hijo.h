#pragma once

#include <QAnyStringView>
#include <QObject>
#include <QString>

#include <source_location>

/**
 * The child of \a padre of type T named \a nombre (any child of that type
 * when the name is empty), searched at every depth. A lookup that finds
 * nothing stops the test right there, naming the type and name it asked
 * for, the window it searched and the test line that asked, rather than
 * handing back a null pointer that crashes the run further on.
 */
template <typename T>
T *Hijo(const QObject *padre, QAnyStringView nombre = {},
    std::source_location donde = std::source_location::current())
{
    const QString buscado = nombre.toString();
    T *hijo = padre ? padre->findChild<T *>(buscado) : nullptr;
    if (!hijo)
        qFatal("%s:%u: no %s named \"%s\" in %s \"%s\"", donde.file_name(), unsigned(donde.line()),
            T::staticMetaObject.className(), qPrintable(buscado),
            padre ? padre->metaObject()->className() : "(no window)",
            padre ? qPrintable(padre->objectName()) : "");
    return hijo;
}
