// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Results kept on this computer until the class folder takes them. A pupil's result is first
// written here (the account's own state folder, outside the class folder, one atomic file),
// which takes a few milliseconds whatever the network does; a thread of its own then writes it
// to the shared file, each entry exactly once and in the order given, as soon as the share
// answers. An entry keeps what tells, after a crash, whether its write landed.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>

namespace attente {

// $XDG_STATE_HOME/zumi, else ~/.local/state/zumi.
QString dossier_par_defaut();

struct Entree {
    QByteArray id; // drawn when added: two identical results stay two entries
    QString chemin; // the shared file
    QStringList lignes;
    QStringList entete; // written first into an empty file
    int avant = -1; // the block's count in the file before the write was tried (-1: not tried)
    bool operator==(const Entree&) const = default;
};

// The notebook file of a folder. Every change is read, changed and written back whole
// (atomically) under a lock of this computer, so that two programs of the account share it.
class Carnet {
public:
    explicit Carnet(const QString& dossier = dossier_par_defaut());
    // Adds the entries at the end, in one write. False (nothing added) when the folder or the
    // file cannot be written.
    bool ajouter(QList<Entree> entrees, QString* erreur = nullptr);
    QList<Entree> lire() const;
    // Notes the count of an entry (see ajouter_lignes_une_fois).
    bool noter_avant(const QByteArray& id, int avant);
    bool retirer(const QByteArray& id);
    // The waiting lines of one shared file, in order.
    QStringList lignes_de(const QString& chemin) const;
    const QString& chemin() const { return fichier; }

private:
    template <typename Changer> bool changer(Changer&& c, QString* erreur = nullptr);
    QString dossier;
    QString fichier;
};

// One pass over the notebook: every entry is written in order; after a failure, the later
// entries of the same file wait (their order holds), those of other files go on. The number of
// entries still waiting.
// *echoues gets the files that could not be written.
int vider(Carnet& carnet, QString* derniere_erreur = nullptr, QStringList* echoues = nullptr);

// The thread that writes the notebook out: at once when asked (after a result is added, at the
// start), and again on a timer while entries wait.
struct EtatEnvoi;

class Envoi {
public:
    // `reprise_ms`: how often a pass is tried again while entries wait.
    explicit Envoi(const QString& dossier = dossier_par_defaut(), int reprise_ms = 30000);
    ~Envoi();
    Envoi(const Envoi&) = delete;
    Envoi& operator=(const Envoi&) = delete;

    Carnet& carnet() { return j; }
    // Wakes the thread for a pass now.
    void demander();
    // Entries waiting after the last pass (before the first, those in the file).
    int en_attente() const;
    // True when the last pass could not write a file of that folder (the share does not answer).
    bool refuse_dans(const QString& dossier) const;
    // Asks for a pass and waits at most `attente_ms` for it: the number still waiting.
    int attendre_passe(int attente_ms);
    // A last pass, waited for at most `attente_ms`, then the thread stops (one that hangs on the
    // network is left behind). The number of entries still waiting.
    int terminer(int attente_ms);

private:
    Carnet j;
    std::shared_ptr<EtatEnvoi> partage;
    std::thread fil;
};

// The program's own, made at first use.
Envoi& envoi();

} // namespace attente
