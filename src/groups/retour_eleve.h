// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// What deleting a pupil removed (the record in the group file, the results files), kept to be
// put back at once if the teacher deleted the wrong one. Rules only.
#include "groupe.h"

#include <QByteArray>
#include <QMap>
#include <QString>

struct EleveSupprime {
    QString fichier_groupe; // the group file the record was in
    int index = -1;
    Eleve eleve;
    QString dossier_bilan;
    QMap<QString, QByteArray> resultats; // file name -> bytes, as they were
    bool vide() const { return index < 0; }
};

// What deleting pupil `index` would remove, read now, before the deletion.
EleveSupprime noter_eleve(const QString& fichier_groupe, int index, const Eleve& eleve, const QString& dossier_bilan,
    const QStringList& fichiers_resultats);

enum class Retour { Fait, CaseOccupee, Echec };
// Puts the pupil back: the record, when its cell is still empty (another computer may have
// put a pupil there since: nothing is then written), and the results, each under its lock, in
// front of any lines written since to a file of the same name.
Retour remettre_eleve(const EleveSupprime& supprime, QString* erreur = nullptr);
