// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The accessibility events a window sends, recorded as a screen reader's bridge would get them.
// They are sent only where the platform has accessibility on (a display with the AT-SPI bus,
// see bus_accessible.sh); elsewhere the tests that need them skip.
#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "platform/clavier.h"

class EcouteAccessible {
public:
    struct Evenement {
        QAccessible::Event type;
        QPointer<QObject> objet;
        int enfant;
        QString nom;
    };

    // Hears what the program's gate lets through: what the bridge, so a screen reader, gets.
    EcouteAccessible()
    {
        ecoute() = this;
        clavier::ecouter_porte(&EcouteAccessible::recevoir);
    }
    ~EcouteAccessible()
    {
        clavier::ecouter_porte(nullptr);
        ecoute() = nullptr;
    }
    EcouteAccessible(const EcouteAccessible&) = delete;
    EcouteAccessible& operator=(const EcouteAccessible&) = delete;

    // Whether events are sent here at all: the bridge takes a moment to find its bus.
    static bool active()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return false;
        return QTest::qWaitFor([]() { return QAccessible::isActive(); }, 5000);
    }

    QList<Evenement> de_type(QAccessible::Event type) const
    {
        QList<Evenement> l;
        for (const Evenement& e : evenements)
            if (e.type == type)
                l << e;
        return l;
    }
    // The focus events, as "name" (and the child's number when an item took the focus).
    QStringList focus() const
    {
        QStringList l;
        for (const Evenement& e : de_type(QAccessible::Focus))
            l << (e.enfant >= 0 ? QStringLiteral("%1 [%2]").arg(e.nom).arg(e.enfant) : e.nom);
        return l;
    }

    QList<Evenement> evenements;

private:
    static EcouteAccessible*& ecoute()
    {
        static EcouteAccessible* e = nullptr;
        return e;
    }
    static void recevoir(QAccessibleEvent* e)
    {
        if (!ecoute())
            return;
        QAccessibleInterface* i = e->accessibleInterface();
        ecoute()->evenements << Evenement { e->type(), e->object(), e->child(),
            i ? i->text(QAccessible::Name) : QString() };
    }
};

// Skips where no events are sent; under bus_accessible.sh, fails instead.
#define EVENEMENTS_OU_PASSER()                                                                               \
    do {                                                                                                     \
        if (!EcouteAccessible::active()) {                                                                   \
            if (qEnvironmentVariableIsSet("ZUMI_BUS_ACCESSIBLE"))                                            \
                QFAIL("accessibility is not on under the AT-SPI bus");                                       \
            QSKIP("no accessibility events on this platform: see bus_accessible.sh");                        \
        }                                                                                                    \
    } while (false)

// The window given the keys, on a display without a window manager too.
inline bool activer(QWidget* fenetre)
{
    if (!QTest::qWaitForWindowExposed(fenetre))
        return false;
    fenetre->activateWindow();
    QApplication::setActiveWindow(fenetre);
    return QTest::qWaitForWindowActive(fenetre);
}

// Each Tab moves the keys once, and a screen reader is told once: one focus event, for the
// control that has the keys now, all the way round the window.
inline void un_focus_par_tab(QWidget* fenetre, EcouteAccessible& ecoute)
{
    QWidget* depart = QApplication::focusWidget();
    QVERIFY(depart && depart->window() == fenetre);
    for (int n = 0; n < 60; ++n) {
        ecoute.evenements.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* ici = QApplication::focusWidget();
        const QList<EcouteAccessible::Evenement> f = ecoute.de_type(QAccessible::Focus);
        QVERIFY2(f.size() == 1,
            qPrintable(QStringLiteral("Tab to %1: %2")
                           .arg(ici ? ici->accessibleName() : QString(),
                               ecoute.focus().join(QStringLiteral(" / ")))));
        QCOMPARE(f[0].objet.data(), ici);
        if (ici == depart)
            return;
    }
    QFAIL("Tab never came back");
}
