// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "mot_passe.h"

#include "etat_commun.h"

#include <sodium.h>

namespace {

bool initialiser()
{
    static const bool pret = sodium_init() >= 0;
    return pret;
}

QByteArray en_capitales(const QString& mot_passe)
{
    return mot_passe.toUpper().toUtf8();
}

} // namespace

bool est_empreinte(const QString& stocke)
{
    return stocke.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)) && stocke.size() > 40;
}

QString empreinte_mot_passe(const QString& mot_passe)
{
    if (!initialiser())
        return {};
    const QByteArray clair = en_capitales(mot_passe);
    char empreinte[crypto_pwhash_STRBYTES];
    // The "interactive" cost: a fraction of a second and 64 MiB at every prompt, so that trying
    // a word list on a copied group file takes that long for each word.
    if (crypto_pwhash_str(empreinte, clair.constData(), quint64(clair.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(empreinte);
}

bool mot_passe_correspond(const QString& stocke, const QString& reponse)
{
    if (!est_empreinte(stocke))
        return reponse.toUpper() == stocke.toUpper();
    if (!initialiser())
        return false;
    const QByteArray empreinte = stocke.toLatin1();
    const QByteArray clair = en_capitales(reponse);
    return crypto_pwhash_str_verify(empreinte.constData(), clair.constData(), quint64(clair.size())) == 0;
}

QString forme_a_enregistrer(const QString& mot_passe)
{
    if (mot_passe.isEmpty() || est_empreinte(mot_passe))
        return mot_passe;
    return empreinte_mot_passe(mot_passe);
}

bool mot_passe_accepte(const EtatCommun& etat, const QString& reponse)
{
    // The rescue password counts only as a digest: a clear one in a settings file is ignored.
    const QString& secours = etat.reglages.mot_passe_secours;
    if (est_empreinte(secours) && mot_passe_correspond(secours, reponse))
        return true;
    return mot_passe_correspond(etat.mot_passe, reponse);
}
