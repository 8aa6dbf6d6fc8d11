// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "messages.h"

#include "echelle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace {

// Qt sizes a message box with fixed pixel limits whatever its font: at 3840×2160 a text in a
// font 3.6 times larger would wrap into many short lines. The box is sized again here, the
// same way, with the limits scaled.
class BoiteMessage : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* e) override
    {
        const bool traite = QMessageBox::event(e);
        switch (e->type()) {
        case QEvent::Show:
            ajuster();
            // Placed again over its window with its final size.
            if (!testAttribute(Qt::WA_Moved))
                adjustPosition(parentWidget());
            break;
        case QEvent::LayoutRequest:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            ajuster();
            break;
        default:
            break;
        }
        return traite;
    }

private:
    void ajuster()
    {
        auto* etiquette = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!isVisible() || en_cours || !etiquette || !layout() || !screen())
            return;
        en_cours = true;
        const LimitesBoite limites = limites_boite(screen()->availableGeometry().width(), echelle::facteur());
        etiquette->setWordWrap(false);
        layout()->activate();
        int largeur = layout()->totalMinimumSize().width();
        if (largeur > limites.souple) {
            etiquette->setWordWrap(true);
            layout()->activate();
            largeur = std::min(std::max(limites.souple, layout()->totalMinimumSize().width()), limites.dure);
        }
        layout()->activate();
        const int hauteur = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(largeur)
                                                          : layout()->totalMinimumSize().height();
        setFixedSize(largeur, hauteur);
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        en_cours = false;
    }
    bool en_cours = false;
};

// Keeps the characters typed into one window rather than letting it have them.
class Recueil : public QObject {
public:
    Recueil(QWidget* fenetre, QString* tape)
        : fenetre(fenetre)
        , tape(tape)
    {
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(objet);
        if (!w || w->window() != fenetre)
            return false;
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        const int k = touche->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)
            return false;
        if ((touche->modifiers() & Qt::ControlModifier) && !(touche->modifiers() & Qt::AltModifier))
            return false;
        const QString t = touche->text();
        if (t.isEmpty() || t.front().category() == QChar::Other_Control)
            return false;
        *tape += t;
        return true;
    }

private:
    QWidget* fenetre;
    QString* tape;
};

} // namespace

LimitesBoite limites_boite(int largeur_ecran, double facteur)
{
    const double f = std::max(1.0, facteur);
    const int souple = std::min(largeur_ecran / 2, qRound(500 * f));
    const int dure = largeur_ecran <= 1024 ? largeur_ecran : std::min(largeur_ecran - 480, qRound(1000 * f));
    return { souple, std::max(souple, dure) };
}

Reponse boite_message(
    QWidget* parent, const QString& texte, const QString& titre, Icone icone, Boutons boutons)
{
    return boite_message(parent, texte, titre, icone, boutons, nullptr);
}

Reponse boite_message(
    QWidget* parent, const QString& texte, const QString& titre, Icone icone, Boutons boutons, QString* tape)
{
    BoiteMessage boite(parent);
    Recueil recueil(&boite, tape);
    if (tape)
        qApp->installEventFilter(&recueil);
    // Messages may carry a name, a title or a path: shown as written, never read as markup.
    boite.setTextFormat(Qt::PlainText);
    boite.setText(texte);
    boite.setWindowTitle(titre);
    switch (icone) {
    case Icone::Aucune:
        boite.setIcon(QMessageBox::NoIcon);
        break;
    case Icone::Information:
        boite.setIcon(QMessageBox::Information);
        break;
    case Icone::Question:
        boite.setIcon(QMessageBox::Question);
        break;
    case Icone::Exclamation:
        boite.setIcon(QMessageBox::Warning);
        break;
    case Icone::Erreur:
        boite.setIcon(QMessageBox::Critical);
        break;
    }
    switch (boutons) {
    case Boutons::Ok:
        boite.setStandardButtons(QMessageBox::Ok);
        boite.setEscapeButton(QMessageBox::Ok);
        break;
    case Boutons::OkAnnuler:
        boite.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        boite.setEscapeButton(QMessageBox::Cancel);
        break;
    case Boutons::OuiNon:
        boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        boite.setEscapeButton(QMessageBox::No);
        break;
    case Boutons::OuiNonAnnuler:
        boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        boite.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // A panel that hands the keys on to a button is taken for focused with it by a screen
    // reader: the button alone has them.
    for (QWidget* w : boite.findChildren<QWidget*>())
        if (w->focusProxy() && w->focusPolicy() == Qt::NoFocus)
            w->setFocusProxy(nullptr);
    switch (boite.exec()) {
    case QMessageBox::Ok:
        return Reponse::Ok;
    case QMessageBox::Yes:
        return Reponse::Oui;
    case QMessageBox::No:
        return Reponse::Non;
    default:
        return boutons == Boutons::Ok ? Reponse::Ok
                                      : (boutons == Boutons::OuiNon ? Reponse::Non : Reponse::Annuler);
    }
}
