/*
 * Overwrites what the caller passed in: an empty name list with success, a handle of 0 with an
 * error.
 */
#include "platform/dialupservice.h"

NullDialUpService::NullDialUpService(QString aviso, QObject *parent)
    : DialUpService(parent)
    , m_aviso(std::move(aviso))
{
}

quint32 NullDialUpService::EnumEntries(QStringList &nombres, int)
{
    nombres.clear();
    return Correcto;
}

quint32 NullDialUpService::Dial(const Marcado &, Handle &h)
{
    h = 0;
    return NoInstalado;
}
