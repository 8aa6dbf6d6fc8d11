// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A second program for the backup tests: another computer making the day's backup, or a
// backup or restore that the test stops with kill -9.
#include "dossier_sauvegarde.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() < 3)
        return 2;
    const sauvegarde::Lieux lieux = lieux_essai(a[1]);
    if (a[0] == QLatin1String("jour")) {
        const sauvegarde::IssueJour issue
            = sauvegarde::du_jour(lieux, QDate::fromString(a[2], QStringLiteral("yyyy-MM-dd")));
        std::puts(issue.jour == sauvegarde::Jour::Faite ? "faite"
                : issue.jour == sauvegarde::Jour::DejaFaite ? "deja"
                                                            : "echec");
        return issue.jour == sauvegarde::Jour::Echec ? 1 : 0;
    }
    if (a[0] == QLatin1String("remplir") && a.size() == 7) {
        remplir_dossier(a[1], a[2].toInt(), a[3].toInt(), a[4].toInt(), a[5].toInt(), a[6].toInt());
        return 0;
    }
    if (a[0] == QLatin1String("ecrire"))
        return sauvegarde::ecrire(lieux, a[2]) ? 0 : 1;
    if (a[0] == QLatin1String("restaurer"))
        return sauvegarde::restaurer(lieux, a[2], {}, QDateTime::currentDateTime()) ? 0 : 1;
    return 2;
}
