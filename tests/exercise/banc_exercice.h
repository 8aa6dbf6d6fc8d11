// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// What the exercise window's tests share: an installation in a temporary folder (captions of
// the sources, an exercise folder, a results folder; sound off) with a pupil chosen, and a
// fixed date.
#include "common/c_fic.h"
#include "exercise/exercice.h"
#include "installation.h"
#include "results/resultats_en_attente.h"

#include <QDate>

struct Installation : InstallationTest {
    Installation()
    {
        etat.nom_eleve = QStringLiteral("Léa");
        etat.fichier_resultats = QStringLiteral("ZUM_0003.DAT");
    }
    // A result of this test still being written goes to its folder before the folder goes.
    ~Installation() { attente::envoi().attendre_passe(10000); }
    // Writes the exercise and hands its path to the window, as the road does.
    void exercice_de(const QStringList& lignes)
    {
        etat.texte_retour = etat.chemin_exercices() + "ESSAI.ZUM";
        if (!ecrire_lignes(etat.texte_retour, lignes))
            qFatal("cannot write the exercise");
    }
    QString resultats() const { return etat.chemin_bilan + etat.fichier_resultats; }
};

// The result is kept on the computer when the window closes and written out by a thread of its
// own: waits for that write.
inline int attendre_envoi()
{
    return attente::envoi().attendre_passe(10000);
}

inline SourcesExercice sources()
{
    return { {}, []() { return QDate(2024, 3, 5); } };
}
