#pragma once

#include "platform/keyvaluestore.h"

#include <QStringList>

/**
 * Passes every operation on to another store and counts them, so a test can
 * see whether a path reached the store at all; the writes of values are
 * logged as "name=text" so a test can follow the totals written after each
 * step.
 */
class StoreContado : public KeyValueStore
{
public:
    explicit StoreContado(KeyValueStore &s)
        : m_s(s)
    {
    }

    int operaciones = 0;
    QStringList escrituras;
    /// Every write of a value fails while set, as on a full disk.
    bool fallanEscrituras = false;

    QString UltimoError() const override
    {
        return fallanEscrituras ? QStringLiteral("disco lleno") : m_s.UltimoError();
    }

    bool AbreClave(Key p, const QString &n, Key &k) override
    {
        ++operaciones;
        return m_s.AbreClave(p, n, k);
    }
    bool CreaClave(Key p, const QString &n, Key &k) override
    {
        ++operaciones;
        return m_s.CreaClave(p, n, k);
    }
    bool CierraClave(Key k) override
    {
        ++operaciones;
        return m_s.CierraClave(k);
    }
    bool BorraClave(Key p, const QString &n) override
    {
        ++operaciones;
        return m_s.BorraClave(p, n);
    }
    bool GrabaTexto(Key k, const QString &n, const QString &t) override
    {
        ++operaciones;
        escrituras << n + QLatin1Char('=') + t;
        return !fallanEscrituras && m_s.GrabaTexto(k, n, t);
    }
    bool GrabaValor(Key k, const QString &n, const QVariant &v, Tipo t) override
    {
        ++operaciones;
        escrituras << n + QLatin1Char('=') + v.toString();
        return !fallanEscrituras && m_s.GrabaValor(k, n, v, t);
    }
    bool LeeTexto(Key k, const QString &n, QString &t, const QString &d) override
    {
        ++operaciones;
        return m_s.LeeTexto(k, n, t, d);
    }
    bool LeeValor(Key k, const QString &n, QVariant &v, const QVariant &d) override
    {
        ++operaciones;
        return m_s.LeeValor(k, n, v, d);
    }
    bool BorraValor(Key k, const QString &n) override
    {
        ++operaciones;
        return m_s.BorraValor(k, n);
    }
    bool EnumeraClave(Key k, int i, QString &n) override
    {
        ++operaciones;
        return m_s.EnumeraClave(k, i, n);
    }
    bool EnumeraValor(Key k, int i, QString &n, QVariant &v, Tipo &t) override
    {
        ++operaciones;
        return m_s.EnumeraValor(k, i, n, v, t);
    }
    bool InfoClave(Key k, int &s, int &v) override
    {
        ++operaciones;
        return m_s.InfoClave(k, s, v);
    }
    bool Lote(const std::function<bool()> &trabajo) override { return m_s.Lote(trabajo); }

    /// How many values named \a nombre were written.
    int escriturasDe(const QString &nombre) const
    {
        int n = 0;
        for (const QString &e : escrituras)
            n += e.startsWith(nombre + QLatin1Char('='));
        return n;
    }

private:
    KeyValueStore &m_s;
};
