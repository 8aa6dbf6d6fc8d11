// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "sauvegarde_commande.h"

#include "common/etat_commun.h"
#include "groups/groupe.h"
#include "sauvegarde.h"

#include <QDateTime>

namespace sauvegarde {

namespace {
const QString option_sauvegarder = QStringLiteral("--sauvegarder");
const QString option_restaurer = QStringLiteral("--restaurer");
const QString option_classe = QStringLiteral("--classe");
} // namespace

bool commande_demandee(const QStringList& arguments)
{
    return arguments.contains(option_sauvegarder) || arguments.contains(option_restaurer);
}

namespace {

int executer(const QStringList& arguments, const EtatCommun& etat, QString* sortie, QString* erreurs)
{
    // One command, its file, and for a restore at most one class number (as the lists show it, from 1).
    const bool sauver = arguments.value(0) == option_sauvegarder;
    const bool restaurer_ = arguments.value(0) == option_restaurer;
    const QString fichier = arguments.value(1);
    int classe = -1;
    bool bon = (sauver || restaurer_) && !fichier.isEmpty() && !fichier.startsWith(QLatin1String("--"));
    if (bon && arguments.size() == 4 && restaurer_ && arguments[2] == option_classe) {
        bool nombre = false;
        classe = arguments[3].toInt(&nombre) - 1;
        bon = nombre && classe >= 0 && classe < nombre_classes_max;
    } else if (arguments.size() != 2) {
        bon = false;
    }
    if (!bon) {
        *erreurs = etat.texte_caption(968);
        return Usage;
    }
    const Lieux lieux = lieux_de(etat);
    if (sauver) {
        QString erreur;
        Comptes c;
        if (!ecrire(lieux, fichier, &erreur, &c)) {
            *erreurs = etat.texte_caption(982) + QLatin1Char(' ') + erreur;
            return EcritureImpossible;
        }
        *sortie = etat.texte_caption(969) + QLatin1Char(' ') + fichier;
        return Reussi;
    }
    Choix choix;
    if (classe >= 0) {
        choix.portee = Portee::Classe;
        choix.classe = classe;
    }
    // Refusals come before anything is written: the same reading tells them.
    QString raison;
    if (!lire(fichier, &raison, [](const QString&) { return false; })
        || (classe >= 0 && !classes_de(fichier, &raison).contains(classe))) {
        if (raison.isEmpty())
            raison = etat.texte_caption(955);
        *erreurs = etat.texte_caption(965) + QLatin1Char(' ') + raison;
        return Refusee;
    }
    QString erreur;
    QString avant;
    if (!restaurer(lieux, fichier, choix, QDateTime::currentDateTime(), &erreur, &avant)) {
        *erreurs = etat.texte_caption(965) + QLatin1Char(' ') + erreur;
        // Refusals were told above: what fails now is a write.
        return EcritureImpossible;
    }
    *sortie = etat.texte_caption(964) + QLatin1Char(' ') + avant;
    return Reussi;
}

} // namespace

int executer_commande(const QStringList& arguments, const EtatCommun& etat, QString* sortie, QString* erreurs)
{
    const int code = executer(arguments, etat, sortie, erreurs);
    // One line each, for a log of the school's schedule.
    for (QString* texte : { sortie, erreurs })
        *texte = texte->simplified();
    return code;
}

} // namespace sauvegarde
