// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// A class folder made up for backups: classes, pupils, results lines, lists, exercises and
// caption files under one root, and the bytes of everything in it for comparisons.
#include "results/sauvegarde.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

// Every folder path ends with a slash so that file names are appended directly; the backups folder
// shares the root, which is why contenu_dossier skips it by the prefix "_sauvegardes/".
inline sauvegarde::Lieux lieux_essai(const QString& racine)
{
    sauvegarde::Lieux l;
    l.groupes = racine + QStringLiteral("/_groupes/");
    l.bilan = racine + QStringLiteral("/_bilan/");
    l.exercices = racine + QStringLiteral("/ZUM/");
    l.ressources = racine + QStringLiteral("/ressourc/");
    l.sauvegardes = racine + QStringLiteral("/_sauvegardes/");
    l.code = QStringLiteral("ZUM");
    return l;
}

// Replaces any earlier content; when the file cannot be opened, for instance because its folder is
// missing, nothing is written and nothing is reported.
inline void poser_fichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(octets);
}

// `graine` changes every byte that depends on it, so that two fillings differ everywhere.
inline void remplir_dossier(const QString& racine, int classes, int eleves, int lignes, int exercices, int graine = 0)
{
    const sauvegarde::Lieux l = lieux_essai(racine);
    // The folders are made first because poser_fichier writes nothing without them.
    for (const QString& d : { l.groupes, l.bilan, l.exercices, l.ressources })
        QDir().mkpath(d);
    // Two-digit numbers in the file names: 5 gives "05", so class 5, pupil 3 gives ZUM_0503.DAT.
    const auto nn = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    for (int c = 0; c < classes; ++c) {
        QByteArray groupe;
        // Each group file holds 44 slots of 18 bytes, a name padded to 15 then 3 spaces, whatever
        // the number of pupils; the slots past `eleves` stay blank.
        for (int e = 0; e < 44; ++e) {
            QByteArray nom = e < eleves ? "Eleve" + QByteArray::number(e + graine) : QByteArray();
            groupe += nom.leftJustified(15, ' ') + QByteArray(3, ' ');
        }
        poser_fichier(l.groupes + QStringLiteral("GROUPE") + nn(c) + QStringLiteral(".DAT"), groupe);
        poser_fichier(l.groupes + QStringLiteral("GROUPE") + nn(c) + QStringLiteral(".PAR"),
            "Classe " + QByteArray::number(c + graine) + "\r\n-\r\n 0 \r\n");
        poser_fichier(l.bilan + QStringLiteral("ZUM_") + nn(c) + QStringLiteral(".LST"),
            "1\r\n0\r\nexo" + QByteArray::number(graine) + "\r\n");
        for (int e = 0; e < eleves; ++e) {
            QByteArray texte;
            texte.reserve(lignes * 82);
            for (int k = 0; k < lignes; ++k) {
                // When its fields fit, each line is 82 bytes: date and title padded to 60, a
                // number right-aligned in 20, then CR LF, hence the reserve; for k = 13 the month
                // is 13 % 12 + 1 = 2, giving "20260201 Exercice ...".
                QByteArray ligne = "2026" + QByteArray::number(k % 12 + 1).rightJustified(2, '0') + "01 Exercice "
                    + QByteArray::number((k * 7 + e + graine) % 500);
                texte += ligne.leftJustified(60, ' ') + QByteArray::number(k * 13 % 100 + graine).rightJustified(20, ' ')
                    + "\r\n";
            }
            poser_fichier(l.bilan + QStringLiteral("ZUM_") + nn(c) + nn(e) + QStringLiteral(".DAT"), texte);
        }
    }
    for (int x = 0; x < exercices; ++x)
        poser_fichier(l.exercices + QStringLiteral("EX") + QString::number(x).rightJustified(4, QLatin1Char('0'))
                + QStringLiteral(".ZUM"),
            "Exercice " + QByteArray::number(x + graine) + "\r\nchat|cat\r\nchien|dog\r\n");
    poser_fichier(l.ressources + QStringLiteral("ZUMI.TXT"), "800 ZUMI " + QByteArray::number(graine) + "\r\n");
}

// Every file under the data folders (not the backups), by path from the root.
inline QMap<QString, QByteArray> contenu_dossier(const QString& racine)
{
    QMap<QString, QByteArray> tout;
    // Hidden files are read too; keys are paths relative to the root, so two maps compare equal
    // only with the same files and bytes. A file that cannot be opened is left out.
    QDirIterator it(racine, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString relatif = QDir(racine).relativeFilePath(chemin);
        if (relatif.startsWith(QLatin1String("_sauvegardes/")))
            continue;
        QFile f(chemin);
        if (f.open(QIODevice::ReadOnly))
            tout.insert(relatif, f.readAll());
    }
    return tout;
}
