// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// A throw-away installation for window tests: the shipped captions, an exercise folder and a
// results folder in a temporary directory; sound and printing off.
#include "common/etat_commun.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

struct InstallationTest {
    QTemporaryDir tmp;
    EtatCommun etat;

    InstallationTest()
    {
        etat.chemin_programme = tmp.path() + QLatin1Char('/');
        etat.chemin_ressources = etat.chemin_programme + QStringLiteral("ressourc/");
        etat.chemin_bilan = etat.chemin_programme + QStringLiteral("_bilan/");
        etat.captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
        etat.captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/VOQ.TXT"));
        QDir().mkpath(etat.chemin_bilan);
        QDir().mkpath(etat.chemin_exercices());
        etat.option_son = 0;
        etat.option_impression = 0;
    }
};

// Sends the system's temporary folder (where printable copies go) into a folder of the test.
inline void detourner_dossier_temporaire(const QTemporaryDir& dossier)
{
    qputenv("TMPDIR", QFile::encodeName(dossier.path()));
}

// A fresh results folder and temporary folder for each test of the print log, with the test
// captions loaded and the shared state pointing at that results folder.
struct JournalDeTest {
    std::unique_ptr<QTemporaryDir> dossier, temporaire;

    void preparer(EtatCommun& etat)
    {
        dossier.reset();
        temporaire.reset();
        qunsetenv("TMPDIR");
        dossier = std::make_unique<QTemporaryDir>();
        temporaire = std::make_unique<QTemporaryDir>();
        detourner_dossier_temporaire(*temporaire);
        etat = EtatCommun();
        etat.captions.charger_captions(QStringLiteral(ZUMI_DONNEES_TEST "/results/captions.txt"));
        etat.chemin_bilan = dossier->path() + QLatin1Char('/');
    }
};
