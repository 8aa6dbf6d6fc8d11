// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "documents.h"

#include "etat_commun.h"
#include "guide.h"
#include "platform/lanceur.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QShortcut>
#include <QWidget>

// The document is passed as its own model, so the program its type is associated with opens it.
// Only Echec shows caption 587. PasDeProgramme is handed back to the caller without a message, and
// the caller decides what to do with it.
lanceur::Resultat ouvrir_document(const EtatCommun& etat, QWidget* parent, const QString& document)
{
    const lanceur::Resultat r = lanceur::lancer(document, document);
    if (r == lanceur::Resultat::Echec)
        boite_message(parent, etat.texte_caption(587), QStringLiteral("ZUMI"), Icone::Erreur, Boutons::Ok);
    return r;
}

void ouvrir_page(const QString& adresse, const QString& modele)
{
    if (adresse.isEmpty())
        return;
    // The model file chooses the program and the address is what that program opens. The launch
    // result is dropped, so a failure here stays silent.
    lanceur::lancer(modele, adresse);
}

lanceur::Resultat ouvrir_guide(const EtatCommun& etat, QWidget* parent, const QString& page)
{
    const QString chemin = guide::chemin_page(QCoreApplication::applicationDirPath(), page);
    lanceur::Resultat r = lanceur::Resultat::Echec;
    // Caption 972 stays when the page file is missing. A found page sets 970 when no program
    // handles it, or 971 for any other failed launch.
    int caption = 972;
    if (QFileInfo(chemin).isFile()) {
        // The page is its own model: the browser is the program of text/html.
        r = lanceur::lancer(chemin, chemin);
        caption = r == lanceur::Resultat::PasDeProgramme ? 970 : 971;
    }
    if (r != lanceur::Resultat::Lance)
        boite_message(parent, etat.texte_caption(caption) + etat.fin_ligne + chemin, etat.texte_caption(975),
            Icone::Information, Boutons::Ok);
    return r;
}

void aide_f1(const EtatCommun& etat, QWidget* fenetre, const QString& page)
{
    // The shortcut is a child of the window and goes when the window does. The lambda holds etat
    // by reference, so etat must outlive the window.
    auto* raccourci = new QShortcut(QKeySequence(Qt::Key_F1), fenetre);
    raccourci->setContext(Qt::WindowShortcut);
    QObject::connect(raccourci, &QShortcut::activated, fenetre,
        [&etat, fenetre, page]() { ouvrir_guide(etat, fenetre, page); });
}
