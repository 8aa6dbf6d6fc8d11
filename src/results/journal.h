// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The print log "BILAN.RTF": an RTF document, never closed in the file itself, that gathers
// finished exercises and selected results until the teacher prints or clears it.
#include <QString>
#include <QStringList>

struct EtatCommun;

// chemin_bilan + the log's name (an existing file is matched without regard to case).
QString chemin_journal(const EtatCommun& etat);
// The printable copy, in the user's private temporary folder (empty when there is none).
QString chemin_sortie();
bool journal_existe(const EtatCommun& etat);

// First line of a new log: RTF header, font and colour tables.
QString entete_journal();
// The four lines that record one exercise of pupil `nom` (its results line `ligne`).
QStringList entree_bilan(const EtatCommun& etat, const QString& nom, const QString& ligne);
// The lines of a block of selected results lines of the pupil nom_eleve.
QStringList bloc_resultats(const EtatCommun& etat, const QStringList& lignes);

// The log as the appends name it (chemin_bilan + its usual spelling).
QString chemin_ajout_journal(const EtatCommun& etat);
// Appends the exercise entry to the log, when option_impression is on (else does nothing).
bool noter_bilan(const EtatCommun& etat, const QString& nom, const QString& ligne, QString* erreur = nullptr);
// The results lines of pupil `nom` that the log (its lines) does not hold yet, whether an
// exercise's entry or an earlier block put them there; a line chosen twice needs two copies.
QStringList lignes_absentes(const QStringList& journal, const QString& nom, const QStringList& lignes);
// Appends a block of those of the lines of nom_eleve that the log does not hold yet, whatever
// option_impression holds; `ajoutees` receives how many went in (none: nothing is written).
bool ajouter_bloc_resultats(const EtatCommun& etat, const QStringList& lignes, QString* erreur = nullptr,
    qsizetype* ajoutees = nullptr);

// Copies the log to chemin_sortie() (replacing an earlier copy) and closes its RTF group in
// the copy only. False, with the log untouched, when the copy cannot be made.
bool sortir_bilan(const EtatCommun& etat, QString* erreur = nullptr);
// Deletes the log; a log already gone counts as deleted.
bool effacer_bilan(const EtatCommun& etat, QString* erreur = nullptr);
