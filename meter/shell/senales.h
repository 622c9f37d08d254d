#pragma once

#include <QObject>

#include <functional>

/**
 * \brief SIGTERM, SIGINT and SIGHUP (the end of the user's session, a kill,
 * a closed terminal) reach the event loop as a call of \a alRecibir.
 *
 * The handler writes one byte into a socket pair that a QSocketNotifier on
 * \a contexto reads. Both ends are close-on-exec: a child (pppd, pkexec, a
 * program started with a connection) never holds them, so none can fake a
 * signal or swallow a real one. False when the socket pair cannot be made;
 * the signals then keep their default action.
 */
bool CapturaSenales(QObject *contexto, const std::function<void()> &alRecibir);
