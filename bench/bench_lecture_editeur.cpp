// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The editor's readers on long inputs, against reading the file's bytes: each must grow with
// the input's length, not with its square. Inputs: a list of quoted fields full of doubled
// quotes, tabs and line breaks; one field of quotes alone; a one-line exercise; UTF-16.
// Then the files a teacher may be sent to harm the program: each must be refused, or read, in
// at most a second and 150 MB (the time and the peak memory of a process that reads it alone).
#include "common/c_fic.h"
#include "editor/lecture_editeur.h"

#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray liste(qsizetype taille)
{
    QByteArray o;
    o.reserve(taille + 100);
    for (int i = 0; o.size() < taille; ++i)
        o += "\"l'\"\"\xc5\x93uf\"\" n\xc2\xb0" + QByteArray::number(i) + "\"\t\"ligne\r\ncoup\xc3\xa9"
            + "e\"\r\n";
    return o;
}

QByteArray guillemets(qsizetype taille)
{
    return "Titre\r\nx;" + QByteArray(taille, '"') + "\r\na;b\r\n";
}

QByteArray une_ligne(qsizetype taille)
{
    return QByteArray(taille, 'a') + "\r\nchat|cat\r\n";
}

QByteArray utf16(qsizetype taille)
{
    const QString t = QString::fromUtf8(liste(taille / 2));
    return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
}

} // namespace

// Reads one file as Import reads it, in this process started for it alone, and prints what it
// cost: processor milliseconds, peak memory in MB (the process's own, Qt included), and what came
// of it.
int mesurer_seul(const char* chemin)
{
    OptionsLecture options;
    options.accepter_utf8 = true;
    options.accepter_tableur = true;
    options.convertir = true;
    // Processor time, not the clock: the machine may be busy with other work.
    const auto processeur = []() {
        rusage u {};
        getrusage(RUSAGE_SELF, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3
            + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    };
    const QString nom = QString::fromLocal8Bit(chemin);
    const double debut = processeur();
    const auto l = lire_exercice_editeur_fichier(nom, options);
    const double ms = processeur() - debut;
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    QByteArray issue;
    if (!l)
        issue = "not read";
    else if (l->trop_grand)
        issue = "refused: too large";
    else if (l->classeur && *l->classeur != classeur::Erreur::Aucune)
        issue = *l->classeur == classeur::Erreur::TropGrand ? "refused: too large" : "refused: damaged";
    else
        issue = "read, " + QByteArray::number(l->paires_tableur) + " pairs" + (l->liste_tronquee ? ", cut" : "");
    std::printf("%8.0f %8.0f  %s\n", ms, double(u.ru_maxrss) / 1024.0, issue.constData());
    return 0;
}

void hostiles(const QTemporaryDir& d, const char* moi)
{
    std::printf("\n%-44s %8s %8s  %s\n", "hostile file", "ms", "MB peak", "outcome");
    QStringList fichiers;
    for (const char* nom : { "fuzz_classeur_ods/groupes_profonds.ods", "fuzz_classeur_ods/elements_profonds.ods",
             "fuzz_classeur_ods/espaces_repetes.ods", "fuzz_classeur_ods/taille_mentie.ods",
             "fuzz_classeur_xlsx/format_long.xlsx", "fuzz_classeur_xlsx/chaine_partagee.xlsx" })
        fichiers << QStringLiteral(ZUMI_SOURCES "/fuzz/corpus/") + QString::fromLatin1(nom);
    // Made here, too large to keep: 20 MB of ";", and a CSV at the size limit.
    const auto ecrire = [&](const QString& nom, const QByteArray& octets) {
        QFile f(d.filePath(nom));
        if (f.open(QIODevice::WriteOnly))
            f.write(octets);
        fichiers << f.fileName();
    };
    ecrire(QStringLiteral("points_virgules_20Mo.csv"), QByteArray(20 * 1000 * 1000, ';'));
    ecrire(QStringLiteral("points_virgules_4Mo.csv"), QByteArray(octets_max_texte - 2, ';') + "\r\n");
    ecrire(QStringLiteral("lignes_4Mo.csv"), "T\r\n" + QByteArray("a;b\r\n").repeated(octets_max_texte / 5 - 1));
    ecrire(QStringLiteral("sauts_4Mo.csv"), QByteArray(octets_max_texte, '\n'));
    for (const QString& f : std::as_const(fichiers)) {
        std::printf("%-44s ", qPrintable(QFileInfo(f).fileName()));
        std::fflush(stdout);
        const pid_t p = fork();
        if (p == 0) {
            execl(moi, moi, "--un", QFile::encodeName(f).constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int etat = 0;
        waitpid(p, &etat, 0);
        if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0)
            std::printf("CRASHED\n");
    }
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--un") == 0)
        return mesurer_seul(argv[2]);
    QTemporaryDir d;
    const std::pair<const char*, std::function<QByteArray(qsizetype)>> entrees[] = {
        { "list", liste },
        { "quotes", guillemets },
        { "one line", une_ligne },
        { "UTF-16", utf16 },
    };
    OptionsLecture options;
    options.accepter_utf8 = true;
    options.accepter_tableur = true;
    std::printf("%-9s %8s %10s %10s %8s\n", "input", "MB", "bytes ms", "read ms", "ratio");
    for (const auto& [nom, faire] : entrees)
        for (qsizetype taille : { 1000000, 2000000, 4000000 }) {
            const QString chemin = d.filePath(QStringLiteral("liste.csv"));
            QFile f(chemin);
            const QByteArray entree = faire(taille);
            if (!f.open(QIODevice::WriteOnly) || f.write(entree) != entree.size())
                return 1;
            f.close();
            qint64 octets = 1e18, lecture = 1e18;
            for (int essai = 0; essai < 3; ++essai) {
                QElapsedTimer t;
                t.start();
                const auto brut = lire_octets(chemin);
                octets = qMin(octets, t.nsecsElapsed());
                t.restart();
                const auto l = lire_exercice_editeur_fichier(chemin, options);
                lecture = qMin(lecture, t.nsecsElapsed());
                if (!brut || !l)
                    return 1;
            }
            std::printf("%-9s %8.1f %10.1f %10.1f %8.1f\n", nom, double(taille) / 1e6, octets / 1e6,
                lecture / 1e6, double(lecture) / double(octets));
        }
    hostiles(d, argv[0]);
    return 0;
}
