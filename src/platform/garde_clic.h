// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// A child double-clicks everything. When a click makes a control replace itself, or opens a
// window, under the mouse, the second click of that double-click must not act on what has just
// appeared there: mouse buttons that come within the system's double-click interval of the click
// that caused the change are swallowed.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class GardeDoubleClic : public QObject {
public:
    // Milliseconds on a steady clock.
    using Horloge = std::function<qint64()>;

    explicit GardeDoubleClic(QObject* parent = nullptr);
    ~GardeDoubleClic() override;

    // The widget (its children included) whose mouse buttons the guard swallows.
    void proteger(QWidget* zone);
    // Every window's mouse buttons: for a window that has just closed under the click.
    void proteger_tout();
    // What the guard swallows in its zone: mouse buttons (the default), the keys that press
    // a button (Space, Enter) on a control of the zone, or both.
    enum class Entrees { Souris, Clavier, SourisEtClavier };
    void garder(Entrees entrees);
    // The click that caused the change is now: the double-click interval starts.
    void armer();
    // True while that interval runs.
    bool actif() const;

    // Tests replace the clock; an empty one gives the steady clock back.
    static void fixer_horloge(Horloge horloge);
    static qint64 maintenant();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    bool dans_zone(QObject* objet) const;
    void suivre(bool oui);

    QPointer<QWidget> zone_;
    bool partout_ = false;
    Entrees entrees_ = Entrees::Souris;
    bool jetable_ = false;
    qint64 depart_ = 0;
    bool arme_ = false;
    bool suivi_ = false;
    // A press swallowed takes its release with it, even after the interval.
    bool presse_avalee_ = false;

    friend void proteger_apres_fermeture();
};

// A click has just closed a window: what is left of it (its second click, its release) must not
// act on whatever lies beneath. The guard goes away by itself.
void proteger_apres_fermeture();

// Space, Enter and Select: the keys that press a focused button (press or release).
bool touche_activation(const QEvent* evenement);
