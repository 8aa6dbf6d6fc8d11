// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "retour_eleve.h"

#include "common/c_fic.h"
#include "platform/fichiers.h"

// A results file that cannot be read is left out of the map, so a later restore writes back only
// the files that existed at deletion.
EleveSupprime noter_eleve(const QString& fichier_groupe, int index, const Eleve& eleve, const QString& dossier_bilan,
    const QStringList& fichiers_resultats)
{
    EleveSupprime s;
    s.fichier_groupe = fichier_groupe;
    s.index = index;
    s.eleve = eleve;
    s.dossier_bilan = dossier_bilan;
    for (const QString& nom : fichiers_resultats)
        if (auto octets = fichiers::lire_tout(fichiers::joindre(dossier_bilan, nom)))
            s.resultats.insert(nom, *octets);
    return s;
}

Retour remettre_eleve(const EleveSupprime& s, QString* erreur)
{
    if (s.vide())
        return Retour::Echec;
    const std::optional<Eleves> maintenant = lire_eleves(s.fichier_groupe);
    if (!maintenant) {
        noter_erreur(erreur, texte_echec(s.fichier_groupe, 0));
        return Retour::Echec;
    }
    // A name of blanks alone counts as a free cell. Any other name means the cell was taken, and
    // nothing at all is written, results included.
    if (!(*maintenant)[size_t(s.index)].nom.trimmed().isEmpty())
        return Retour::CaseOccupee;
    // Results go back before the record. A failed file stops the restore with the record still
    // absent, while files already rewritten stay rewritten.
    for (auto it = s.resultats.cbegin(); it != s.resultats.cend(); ++it) {
        const bool ecrit = modifier_partage(
            fichiers::joindre(s.dossier_bilan, it.key()),
            [&](std::optional<QByteArray>& contenu, QString*) {
                // Lines written since (the cell taken and freed again) stay after the old ones.
                contenu = *it + contenu.value_or(QByteArray());
                return true;
            },
            erreur);
        if (!ecrit)
            return Retour::Echec;
    }
    return ecrire_eleve(s.fichier_groupe, s.index, s.eleve.nom, s.eleve.mot_passe, erreur) ? Retour::Fait
                                                                                           : Retour::Echec;
}
