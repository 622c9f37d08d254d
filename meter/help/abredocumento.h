#pragma once

#include <QString>

/// Opens \a texto (a file, a web address, "mailto:...") with the desktop's
/// handler for it. Every error is ignored: without a handler nothing opens.
void AbreDocumento(const QString &texto);
