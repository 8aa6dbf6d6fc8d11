// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Backups of a large class folder: 40 classes of 44 pupils with 500 results lines each, and 500
// exercises. Processor time of the day's backup (goal <= 1 s; it runs beside the start, on a
// thread of low priority) and of the restore of one class (goal <= 0.5 s), the best of a few runs.
#include "results/dossier_sauvegarde.h" // the made-up class folder of the tests

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

double processeur_s()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    std::printf("filling the class folder...\n");
    remplir_dossier(dossier.path(), 40, 44, 500, 500);
    const sauvegarde::Lieux lieux = lieux_essai(dossier.path());
    double sauvegarde_cpu = 1e9, sauvegarde_mur = 0, restauration_cpu = 1e9, restauration_mur = 0;
    qint64 taille = 0;
    for (int essai = 0; essai < 3; ++essai) {
        const QString zip = dossier.filePath(QStringLiteral("essai%1.zip").arg(essai));
        QElapsedTimer t;
        t.start();
        const double avant = processeur_s();
        if (!sauvegarde::ecrire(lieux, zip)) {
            std::fprintf(stderr, "the backup failed\n");
            return 1;
        }
        const double cpu = processeur_s() - avant;
        if (cpu < sauvegarde_cpu) {
            sauvegarde_cpu = cpu;
            sauvegarde_mur = double(t.elapsed()) / 1e3;
        }
        taille = QFileInfo(zip).size();
        // The class changed everywhere, then put back.
        remplir_dossier(dossier.path(), 1, 44, 500, 0, essai + 1);
        t.restart();
        const double avant_r = processeur_s();
        if (!sauvegarde::restaurer(lieux, zip, { sauvegarde::Portee::Classe, 0, -1 }, QDateTime::currentDateTime())) {
            std::fprintf(stderr, "the restore failed\n");
            return 1;
        }
        const double cpu_r = processeur_s() - avant_r;
        if (cpu_r < restauration_cpu) {
            restauration_cpu = cpu_r;
            restauration_mur = double(t.elapsed()) / 1e3;
        }
    }
    std::printf("backup:  %.2f s of processor, %.2f s elapsed, %.1f MB   (goal <= 1 s of processor)\n",
        sauvegarde_cpu, sauvegarde_mur, double(taille) / 1e6);
    std::printf("restore of one class: %.2f s of processor, %.2f s elapsed   (goal <= 0.5 s)\n", restauration_cpu,
        restauration_mur);
    return 0;
}
