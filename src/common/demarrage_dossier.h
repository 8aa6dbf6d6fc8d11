// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The folder the program runs from. A portable installation runs from its own folder, with the
// classes beside it. A program installed where it cannot write (a system package) runs from a
// class folder instead, which holds everything of the class, the classes included: the one
// named by ZUMI_DOSSIER, else by "classe=" in the [dossier] section of /etc/zumi/zumi.ini, else
// ~/ZUMI. A folder that is named but refused is never swapped for ~/ZUMI, which would be another
// class. The class folder is filled from the installed data on every start, without ever
// replacing a file that the school changed.
#include "demarrage.h"
#include "platform/fichiers.h"

#include <QList>
#include <QString>

// The system settings file, /etc/zumi/zumi.ini, which only the administrator can change. For
// tests alone, the variable ZUMI_ESSAI_FICHIER_SYSTEME names another one.
QString chemin_fichier_systeme();

// What the choice depends on; tests give their own.
struct LieuxSysteme {
    QString dossier_programme; // the folder of the running program
    QString donnees_installees; // the installed data: ressourc/ and the exercise folder
    QString variable; // the value of ZUMI_DOSSIER, empty when unset
    QString fichier_systeme; // the system settings file
    QString maison; // the user's home folder

    // This computer's places for a program whose folder is `dossier_programme`.
    static LieuxSysteme du_systeme(const QString& dossier_programme);
};

enum class Refus { CheminIncomplet, DossierInutilisable };

struct DossierRefuse {
    QString chemin;
    Refus raison;
    fichiers::CauseEchec cause = fichiers::CauseEchec::Autre; // why a folder is unusable
};

struct ChoixDossier {
    // The folder to run from, as the program's own folder; empty when every class folder was
    // refused: the program then says why and stops.
    QString dossier;
    Disposition disposition;
    QList<DossierRefuse> refus; // class folders named but unusable, in the order tried
    // A groups folder an earlier version kept beside the class folder, now inside it.
    QString groupes_anciens;
    bool groupes_copies = false; // copied, the old folder left as it was (it could not be moved)
    // Entries of the class folder that were not what the program keeps there (a link, a FIFO,
    // a file where a folder belongs), set aside or refused, never followed.
    QStringList refusees;
};

ChoixDossier choisir_dossier(const LieuxSysteme& lieux);
// The class folder named for this computer (by ZUMI_DOSSIER, else by the system settings file),
// cleaned; empty when none is named or the name is no full path.
QString dossier_classe_nomme(const LieuxSysteme& lieux);

// Creates the folder and its missing parents, each closed to other accounts unless made inside
// a folder that the class's group can write (then it is the group's too); false when it is not
// a folder this user can write to afterwards.
bool preparer_dossier(const QString& chemin);

// Moves into the class folder the groups folder that an earlier version kept beside it, under
// the lock of the new one, when the class folder has none yet: renamed, or else copied file by
// file (the old one then left as it was). Returns the old folder's path when it was brought in.
QString ramener_groupes(const QString& classe, bool* copie = nullptr);

// Copies ressourc/ and the exercise folder of `source` into `cible`. A file is copied when the
// class folder lacks it, and replaced only while it still holds the bytes of the last copy (a
// file the school changed is kept). A sample exercise the school deleted is not brought back;
// a missing resource is. What was copied is remembered in a file of the class folder. False
// when a copy could not be written.
bool remplir_dossier_classe(const QString& source, const QString& cible);

// Name of the file, in the class folder, that remembers the copies.
inline constexpr char fichier_copies[] = ".zumi_copies";

class TableCaptions;
// The message that names the refused class folders, why each was refused, and the folder used
// (or that the program stops); empty when none was refused.
QString texte_refus(const TableCaptions& captions, const ChoixDossier& choix);
// The start message's lines naming the entries of the class folder set aside or refused; empty
// when there were none.
QString texte_entrees_refusees(const TableCaptions& captions, const QStringList& refusees);
// The start message's line about a groups folder brought into the class folder; empty when none.
QString texte_groupes_ramenes(const TableCaptions& captions, const ChoixDossier& choix);
