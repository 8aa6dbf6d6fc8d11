// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A print log of any content: the printable copy holds it whole, and an entry appended to it
// keeps every earlier byte and starts on a line of its own.
#include "common/etat_commun.h"
#include "commun_fuzz.h"
#include "results/journal.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    static const bool tmp = qputenv("TMPDIR", fuzz::dossier().toLocal8Bit());
    (void)tmp;
    EtatCommun etat;
    etat.chemin_bilan = fuzz::sous_dossier(QStringLiteral("_bilan"));
    etat.nom_classe = QStringLiteral("CM2 {a}");
    etat.option_impression = 1;
    const QByteArray avant = fuzz::octets(donnees, taille);
    fuzz::ecrire(QStringLiteral("_bilan/BILAN.RTF"), avant);

    if (!sortir_bilan(etat))
        fuzz::echec("copy failed");
    QFile copie(chemin_sortie());
    fuzz::verifier(
        copie.open(QIODevice::ReadOnly) && copie.readAll().startsWith(avant), "the copy lost bytes");

    if (!noter_bilan(etat, QStringLiteral("Tom"), QString(80, QLatin1Char('x'))))
        fuzz::echec("append failed");
    QFile journal(chemin_journal(etat));
    fuzz::verifier(journal.open(QIODevice::ReadOnly), "log unreadable");
    const QByteArray apres = journal.readAll();
    fuzz::verifier(apres.startsWith(avant), "the append changed earlier bytes");
    const QByteArray ajout = apres.mid(avant.size());
    // A log cut after its CR gets the LF that completes it.
    const bool ligne_neuve = avant.isEmpty() || avant.endsWith('\n') || ajout.startsWith("\r\n")
        || (avant.endsWith('\r') && ajout.startsWith('\n'));
    fuzz::verifier(ligne_neuve, "entry glued to the last line");
    return 0;
}
