// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Any set of file names in the groups folder: only GROUPEnn.DAT names are groups, and the list
// of class names has one entry per group.
#include "commun_fuzz.h"
#include "groups/groupe.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QString dossier = fuzz::sous_dossier(QStringLiteral("groupes"));
    fuzz::Decoupe d(fuzz::octets(donnees, taille), '\n');
    for (int n = 0; n < 40 && !d.vide(); ++n) {
        const QString nom = QString::fromLatin1(d.suivant()).remove(QLatin1Char('/')).remove(QChar());
        if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String("..") || nom.size() > 200)
            continue;
        QFile f(dossier + nom);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(taille_fichier_groupe, ' '));
    }
    const QStringList groupes = repertoire_groupes(dossier);
    const QStringList noms = noms_liste_classes(dossier, QStringLiteral("Classe"));
    fuzz::verifier(noms.size() == groupes.size(), "one name per group");
    for (const QString& g : groupes)
        fuzz::verifier(QFile::exists(dossier + g), "listed group is not a file", g);
    const int nouveau = numero_nouvelle_classe(groupes);
    fuzz::verifier(nouveau >= 0, "negative new number");
    return 0;
}
