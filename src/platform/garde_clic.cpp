// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "garde_clic.h"

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace {

// Shared by every guard: an empty clock means the real timer below is used; fixer_horloge replaces
// it for all guards at once.
GardeDoubleClic::Horloge& horloge_remplacee()
{
    static GardeDoubleClic::Horloge h;
    return h;
}

// Only button events count: moves and the wheel always pass.
bool bouton_souris(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

// Press and release of the keys that activate a focused button; any other event or key is no
// activation.
bool touche_activation(const QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    switch (static_cast<const QKeyEvent*>(e)->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        return true;
    default:
        return false;
    }
}

GardeDoubleClic::GardeDoubleClic(QObject* parent)
    : QObject(parent)
{
}

GardeDoubleClic::~GardeDoubleClic()
{
    suivre(false);
}

void GardeDoubleClic::fixer_horloge(Horloge horloge)
{
    horloge_remplacee() = std::move(horloge);
}

// Milliseconds from the clock that was set, else from a timer started at the first call, so values
// only compare with each other.
qint64 GardeDoubleClic::maintenant()
{
    if (horloge_remplacee())
        return horloge_remplacee()();
    static QElapsedTimer depuis;
    if (!depuis.isValid())
        depuis.start();
    return depuis.elapsed();
}

void GardeDoubleClic::proteger(QWidget* zone)
{
    zone_ = zone;
}

void GardeDoubleClic::proteger_tout()
{
    partout_ = true;
}

void GardeDoubleClic::garder(Entrees entrees)
{
    entrees_ = entrees;
}

void proteger_apres_fermeture()
{
    if (!qApp)
        return;
    // Parented to the application and marked disposable: it deletes itself once it stops watching.
    auto* garde = new GardeDoubleClic(qApp);
    garde->proteger_tout();
    garde->jetable_ = true;
    garde->armer();
}

void GardeDoubleClic::armer()
{
    // A new arming restarts the interval and forgets a press swallowed earlier.
    depart_ = maintenant();
    arme_ = true;
    presse_avalee_ = false;
    suivre(true);
}

bool GardeDoubleClic::actif() const
{
    // Interval of 400 ms, armed at 1000: events up to 1399 count as inside.
    return arme_ && maintenant() - depart_ < QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

bool GardeDoubleClic::dans_zone(QObject* objet) const
{
    const auto* w = qobject_cast<const QWidget*>(objet);
    return w && (partout_ || (zone_ && (w == zone_ || zone_->isAncestorOf(w))));
}

// The application's filter sees a click before any widget of the zone, children included; it
// is only in place from the arming until the interval is over.
void GardeDoubleClic::suivre(bool oui)
{
    // Already in that state: the filter is never installed twice or removed twice.
    if (oui == suivi_ || !qApp)
        return;
    suivi_ = oui;
    if (oui) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        if (jetable_)
            deleteLater();
    }
}

bool GardeDoubleClic::eventFilter(QObject* objet, QEvent* evenement)
{
    if (entrees_ != Entrees::Souris && touche_activation(evenement) && dans_zone(objet)) {
        // A key press and its release are swallowed alike while the interval runs: a button
        // acts on the release of Space, which must not find it pressed.
        if (actif())
            return true;
        // A keys-only guard stops at the first activation key after the interval; one also
        // watching the mouse stays until a button event comes.
        if (entrees_ == Entrees::Clavier) {
            arme_ = false;
            suivre(false);
        }
        return false;
    }
    if (entrees_ == Entrees::Clavier || !bouton_souris(evenement) || !dans_zone(objet))
        return false;
    if (actif()) {
        // A swallowed press means its release must be swallowed too, even after the interval.
        if (evenement->type() != QEvent::MouseButtonRelease)
            presse_avalee_ = true;
        else
            presse_avalee_ = false;
        return true;
    }
    arme_ = false;
    // The release of a swallowed press is swallowed, so no widget gets a release without its
    // press.
    if (presse_avalee_ && evenement->type() == QEvent::MouseButtonRelease) {
        presse_avalee_ = false;
        suivre(false);
        return true;
    }
    presse_avalee_ = false;
    suivre(false);
    return false;
}
