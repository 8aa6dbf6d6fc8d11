#pragma once
// The folder the program runs from. A portable installation runs from its own folder. A program
// installed where it cannot write (a system package) runs from a class folder instead: the one
// named by ZUMI_DOSSIER, else by "classe=" in the [dossier] section of /etc/zumi/zumi.ini, else
// ~/ZUMI. The class folder is filled from the installed data on every start, without ever
// replacing a file that the school changed, and is then used exactly as an installation folder.
#include <QList>
#include <QString>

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

enum class Refus { CheminIncomplet, DossierInutilisable, CopieImpossible };

struct DossierRefuse {
    QString chemin;
    Refus raison;
};

struct ChoixDossier {
    QString dossier; // the folder to run from, as the program's own folder
    QList<DossierRefuse> refus; // class folders named but unusable, in the order tried
};

ChoixDossier choisir_dossier(const LieuxSysteme& lieux);

// Creates the folder and its missing parents (rights rwxrwx---, less the umask); false when it
// is not a folder this user can write to afterwards.
bool preparer_dossier(const QString& chemin);

// Copies ressourc/ and the exercise folder of `source` into `cible`. A file is copied when the
// class folder lacks it, and replaced only while it still holds the bytes of the last copy (a
// file the school changed is kept). A sample exercise the school deleted is not brought back;
// a missing resource is. What was copied is remembered in a file of the class folder. False
// when a copy could not be written.
bool remplir_dossier_classe(const QString& source, const QString& cible);

// Name of the file, in the class folder, that remembers the copies.
inline constexpr char fichier_copies[] = ".zumi_copies";

class TableCaptions;
// The message that names the refused class folders and the folder used; empty when none was
// refused.
QString texte_refus(const TableCaptions& captions, const ChoixDossier& choix);
