// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "demarrage.h"

#include "c_fic.h"
#include "demarrage_dossier.h"
#include "mot_passe.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"

#include <QDir>
#include <QHash>

void fixer_chemins(EtatCommun& etat, const QString& dossier_programme, const Disposition& disposition)
{
    etat.fin_ligne = QStringLiteral("\r\n");
    etat.chemin_programme = QDir::fromNativeSeparators(dossier_programme);
    if (!etat.chemin_programme.endsWith(QLatin1Char('/')))
        etat.chemin_programme += QLatin1Char('/');
    etat.chemin_ressources = fichiers::chercher(etat.chemin_programme, QStringLiteral("ressourc")) + QLatin1Char('/');
    // The caption files and the settings file are read at once: on a share each read waits for
    // the server.
    std::optional<QStringList> zumi, voq, ini;
    fichiers::en_parallele({
        [&] { zumi = lire_lignes(etat.chemin_ressources + QStringLiteral("ZUMI.TXT")); },
        [&] { voq = lire_lignes(etat.chemin_ressources + QStringLiteral("VOQ.TXT")); },
        [&] { ini = lire_lignes(fichiers::joindre(etat.chemin_ressources, QStringLiteral("zumi.ini"))); },
    });
    etat.captions = TableCaptions();
    if (zumi)
        etat.captions.charger_texte(*zumi);
    if (voq)
        etat.captions.charger_texte(*voq);
    if (!disposition.source.isEmpty()) {
        const QString installees = fichiers::chercher(disposition.source, QStringLiteral("ressourc"));
        etat.captions.completer_captions(fichiers::chercher(installees, QStringLiteral("ZUMI.TXT")));
        etat.captions.completer_captions(fichiers::chercher(installees, QStringLiteral("VOQ.TXT")));
    }
    regler_textes_echec(etat.captions);
    etat.dossier_classe = disposition.classe;
    // Who holds a shared file's lock, said truly: this computer or another.
    fichiers::regler_textes_verrou(etat.texte_caption(880), etat.texte_caption(881), etat.texte_caption(883));
    etat.reglages = ini ? reglages_de(*ini) : Reglages();
    etat.reglages.mot_passe_secours = mot_passe_secours(chemin_fichier_systeme());
    etat.num_classe = 0;
}

QString dossier_groupes(const EtatCommun& etat)
{
    // A class folder holds its classes; a portable installation shares them with its siblings.
    return fichiers::chercher(
        etat.dossier_classe ? etat.chemin_programme : dossier_parent(etat.chemin_programme),
        QStringLiteral("_groupes"));
}

Demarrage creer_dossiers(EtatCommun& etat)
{
    const QString groupes = dossier_groupes(etat);
    const QString bilan = fichiers::chercher(etat.chemin_programme, QStringLiteral("_bilan"));
    // Made by another computer at the same moment counts as made. Both tried at once: each
    // test waits for the server on a share.
    const auto utilisable = [](const QString& dossier) {
        return dossier_inscriptible(dossier) || (fichiers::creer_dossier(dossier) && dossier_inscriptible(dossier));
    };
    bool groupes_ok = false;
    bool bilan_ok = false;
    fichiers::en_parallele({ [&] { groupes_ok = utilisable(groupes); }, [&] { bilan_ok = utilisable(bilan); } });
    if (!groupes_ok)
        return Demarrage::GroupesImpossible;
    etat.chemin_groupes = groupes + QLatin1Char('/');
    if (!bilan_ok)
        return Demarrage::BilanImpossible;
    etat.chemin_bilan = bilan + QLatin1Char('/');
    return Demarrage::Ok;
}

namespace {

// The "key=value" lines of a settings file, of every section when `section` is null, else of
// that section alone (named without regard to case). Blank lines and ';' and '#' comments are
// skipped; one pair of double quotes around a value is taken off. A comma is plain text.
QHash<QString, QString> valeurs_reglages(const QStringList& lignes, const QString& section = QString())
{
    QHash<QString, QString> valeurs;
    bool dans_section = section.isNull();
    for (const QString& brute : lignes) {
        const QString ligne = brute.trimmed();
        if (ligne.startsWith(QLatin1Char('['))) {
            if (!section.isNull())
                dans_section = ligne.endsWith(QLatin1Char(']'))
                    && QString::compare(ligne.mid(1, ligne.size() - 2).trimmed(), section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!dans_section || ligne.isEmpty() || ligne.startsWith(QLatin1Char(';')) || ligne.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        if (egal <= 0)
            continue;
        QString valeur = ligne.mid(egal + 1).trimmed();
        if (valeur.size() >= 2 && valeur.startsWith(QLatin1Char('"')) && valeur.endsWith(QLatin1Char('"')))
            valeur = valeur.mid(1, valeur.size() - 2);
        valeurs.insert(ligne.left(egal).trimmed(), valeur);
    }
    return valeurs;
}

} // namespace

QString valeur_reglage(const QStringList& lignes, const QString& section, const QString& cle)
{
    return valeurs_reglages(lignes, section).value(cle);
}

Reglages lire_reglages(const QString& chemin)
{
    Reglages r;
    const std::optional<QStringList> lignes = lire_lignes(chemin);
    return lignes ? reglages_de(*lignes) : Reglages();
}

Reglages reglages_de(const QStringList& lignes)
{
    Reglages r;
    const QHash<QString, QString> valeurs = valeurs_reglages(lignes);
    r.adresse_web = valeurs.value(QStringLiteral("adresse_web"));
    for (int i = 1; i <= 9; ++i) {
        const QString ligne = valeurs.value(QStringLiteral("contact%1").arg(i));
        if (!ligne.isEmpty())
            r.contact << ligne;
    }
    return r;
}

QString mot_passe_secours(const QString& fichier_systeme)
{
    const std::optional<QByteArray> octets = lire_octets(fichier_systeme);
    if (!octets)
        return {};
    const QString valeur = valeur_reglage(decouper_lignes(QString::fromUtf8(*octets)), QStringLiteral("securite"),
        QStringLiteral("mot_passe_secours"));
    return est_empreinte(valeur) ? valeur : QString();
}
