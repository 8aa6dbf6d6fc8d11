// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Backups of a class folder's data: one zip holding the classes (_groupes), the results, lists
// and print log (_bilan), the exercises and the school's edited caption files, with a short
// description of its own first. Rules only: paths in, values or a reason out.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

struct EtatCommun;

namespace sauvegarde {

// Where the data lives, and where backups go.
struct Lieux {
    QString groupes; // each ends with '/'
    QString bilan;
    QString exercices;
    QString ressources;
    QString sauvegardes; // the class folder's "_sauvegardes/"
    QString code; // the exercise code that begins results and list names
};
Lieux lieux_de(const EtatCommun& etat);

struct Comptes {
    int classes = 0;
    int eleves = 0;
    qint64 lignes = 0; // results lines
    int exercices = 0;
    bool operator==(const Comptes&) const = default;
};

// The words of the reasons given below: lieux_de() takes them from the caption table.
struct Textes {
    QString illisible;
    QString etrangere;
    QString endommagee;
    QString classe_absente;
    QString recente;
};
void regler_textes(const Textes& textes);

enum class Portee { Tout, Classe, Eleve };
// What a backup holds or a restore puts back: everything, one class, or one pupil's results.
struct Choix {
    Portee portee = Portee::Tout;
    int classe = -1;
    int eleve = -1;
    bool operator==(const Choix&) const = default;
};
// Writes a backup of everything to `fichier`: built in memory, written to a hidden temporary
// name beside it, every byte on disk, read back with each entry's check sum, then renamed onto
// the name. On failure nothing is left under either name and *code gets the system's error.
// A backup of a part (made before restoring that part) holds that part alone, and says so.
bool ecrire(const Lieux& lieux, const QString& fichier, QString* erreur = nullptr, Comptes* comptes = nullptr,
    int* code = nullptr, const Choix& partie = {});

// "zumi-2026-03-07.zip" for the day's backup; with a time for one made before a restore.
QString nom_du_jour(QDate jour);
QString nom_avant_restauration(const QDateTime& moment);
// The day a backup's name gives, invalid for any other name.
QDate date_du_nom(const QString& nom);
// The names to remove among these backups' names: kept are every one of the last 14 days,
// and the first one of each of the last 12 months.
QStringList a_retirer(const QStringList& noms, QDate aujourdhui);

enum class Jour { Faite, DejaFaite, Echec };
struct IssueJour {
    Jour jour = Jour::Echec;
    QString erreur;
    bool disque_plein = false;
};
// The day's backup, made once by whichever computer comes first: under the lock of the day's
// name, nothing is done when it exists. Old backups and leftovers of a stopped backup are then
// removed.
IssueJour du_jour(const Lieux& lieux, QDate aujourdhui);

// One backup as a list shows it.
struct Fiche {
    QString chemin;
    QDateTime moment;
    Choix partie;
    Comptes comptes;
};
// The backups of the folder, newest first; unreadable files are left out.
QList<Fiche> lister(const QString& dossier_sauvegardes);

// What a backup holds, read and checked: entry names ("_groupes/GROUPE00.DAT") to bytes.
struct Contenu {
    QDateTime moment;
    Choix partie; // what the backup holds
    Comptes comptes;
    QMap<QString, QByteArray> fichiers;
};
// Reads the entries the filter accepts (all when none), each checked; nothing, with the reason,
// for a file that is no backup of this program, damaged, or too large.
std::optional<Contenu> lire(const QString& fichier, QString* raison = nullptr,
    const std::function<bool(const QString&)>& filtre = {});
// The class numbers a backup holds.
QList<int> classes_de(const QString& fichier, QString* raison = nullptr);

// Puts back what the backup holds for the choice, after a backup of the present state of that
// choice (so that a restore can itself be undone; *avant gets its path). Everything from a
// backup of a part is that part. Each file is replaced whole under
// its lock; the chosen data the backup did not hold is removed. A backup refused (damaged,
// foreign, class absent) or a failed backup of the present state changes nothing.
bool restaurer(const Lieux& lieux, const QString& fichier, const Choix& choix, const QDateTime& maintenant,
    QString* erreur = nullptr, QString* avant = nullptr);

} // namespace sauvegarde
