// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "resultats_en_attente.h"

#include "common/c_fic.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace attente {

namespace {

    // First line of every notebook: decoder finds no entries in bytes that start any other way, so
    // a file of another layout is never read field by field.
    const QByteArray entete_carnet = QByteArrayLiteral("ZUMI-attente 1");

    // The count, then each line as Base64 of its UTF-8, joined by commas: {"ab", ""} gives
    // "2,YWI=,". Base64 holds no comma, tab or newline, so any text fits inside one tab-separated
    // field of one record.
    QByteArray encoder_liste(const QStringList& lignes)
    {
        QByteArray s = QByteArray::number(lignes.size());
        for (const QString& l : lignes)
            s += ',' + l.toUtf8().toBase64();
        return s;
    }

    // Splitting "0" yields one part, so n == 0 matches and the list is empty. A count that differs
    // from the number of parts after it, as in a line cut short, rejects the whole field.
    std::optional<QStringList> decoder_liste(const QByteArray& champ)
    {
        const QByteArrayList parties = champ.split(',');
        bool ok = false;
        const int n = parties.value(0).toInt(&ok);
        if (!ok || n != parties.size() - 1)
            return std::nullopt;
        QStringList lignes;
        for (int i = 1; i < parties.size(); ++i)
            lignes << QString::fromUtf8(QByteArray::fromBase64(parties.at(i)));
        return lignes;
    }

    // A header line, then one line per entry in list order, tab-separated: id, avant, Base64 path,
    // the encoded lines, the encoded header lines. vider later writes entries in exactly this
    // order.
    QByteArray encoder(const QList<Entree>& entrees)
    {
        QByteArray s = entete_carnet + '\n';
        for (const Entree& e : entrees)
            s += e.id + '\t' + QByteArray::number(e.avant) + '\t' + e.chemin.toUtf8().toBase64() + '\t'
                + encoder_liste(e.lignes) + '\t' + encoder_liste(e.entete) + '\n';
        return s;
    }

    // A line that cannot be read (a cut, a hand edit) is left out; the others hold.
    QList<Entree> decoder(const QByteArray& octets)
    {
        QList<Entree> entrees;
        const QByteArrayList lignes = octets.split('\n');
        if (lignes.value(0) != entete_carnet)
            return entrees;
        for (qsizetype i = 1; i < lignes.size(); ++i) {
            const QByteArrayList c = lignes.at(i).split('\t');
            // The empty piece after the final newline has a single field and is skipped here, as
            // is a record without an id.
            if (c.size() != 5 || c.at(0).isEmpty())
                continue;
            Entree e;
            bool ok = false;
            e.id = c.at(0);
            // "-1" (not yet tried) parses like any count; ok stays false only for a field that is
            // no number.
            e.avant = c.at(1).toInt(&ok);
            e.chemin = QString::fromUtf8(QByteArray::fromBase64(c.at(2)));
            const std::optional<QStringList> l = decoder_liste(c.at(3));
            const std::optional<QStringList> t = decoder_liste(c.at(4));
            if (!ok || e.chemin.isEmpty() || !l || !t)
                continue;
            e.lignes = *l;
            e.entete = *t;
            entrees << e;
        }
        return entrees;
    }

} // namespace

QString dossier_par_defaut()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // Only an absolute path counts, as for every such variable.
    if (!base.startsWith(QLatin1Char('/')))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/zumi");
}

// Both paths derive from the folder; the lock file is made beside the notebook, in the same
// folder.
Carnet::Carnet(const QString& d)
    : dossier(d)
    , fichier(d + QStringLiteral("/resultats_en_attente"))
{
}

// c gets the entries read under the lock and returns whether it changed them. When it returns
// false nothing is written and the call still reports true. The QLockFile is released when the
// function returns, after the write.
template <typename Changer> bool Carnet::changer(Changer&& c, QString* erreur)
{
    // Private to the account: results of pupils of this computer.
    if (!QDir().mkpath(dossier)) {
        noter_erreur(erreur, texte_echec(dossier, ENOENT));
        return false;
    }
    QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QLockFile verrou(dossier + QStringLiteral("/resultats_en_attente.lck"));
    // A lock older than 30 s is taken as left by a program that died; tryLock waits up to 10 s for
    // a live one.
    verrou.setStaleLockTime(30000);
    if (!verrou.tryLock(10000)) {
        noter_erreur(erreur, texte_echec_verrou(fichier));
        return false;
    }
    // Read only once the lock is held, so a change another program made just before is kept, not
    // overwritten.
    QList<Entree> entrees = lire();
    if (!c(entrees))
        return true;
    return ecrire_octets(fichier, encoder(entrees), erreur);
}

bool Carnet::ajouter(QList<Entree> nouvelles, QString* erreur)
{
    // Ids are drawn before the lock, as 64 random bits in hexadecimal; an entry that already has
    // an id keeps it.
    for (Entree& e : nouvelles)
        if (e.id.isEmpty())
            e.id = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return changer(
        [&](QList<Entree>& entrees) {
            entrees += nouvelles;
            return true;
        },
        erreur);
}

QList<Entree> Carnet::lire() const
{
    // A missing or unreadable notebook reads as no entries.
    const std::optional<QByteArray> octets = lire_octets(fichier);
    return octets ? decoder(*octets) : QList<Entree>();
}

// An id no longer present changes nothing; changer then reports true, as it does for a write that
// succeeds.
bool Carnet::noter_avant(const QByteArray& id, int avant)
{
    return changer([&](QList<Entree>& entrees) {
        for (Entree& e : entrees)
            if (e.id == id) {
                e.avant = avant;
                return true;
            }
        return false;
    });
}

bool Carnet::retirer(const QByteArray& id)
{
    return changer([&](QList<Entree>& entrees) {
        // removeIf gives the number removed; zero means nothing to write.
        return entrees.removeIf([&](const Entree& e) { return e.id == id; }) > 0;
    });
}

QStringList Carnet::lignes_de(const QString& chemin) const
{
    QStringList lignes;
    // The notebook is read afresh on each call.
    for (const Entree& e : lire())
        if (e.chemin == chemin)
            lignes += e.lignes;
    return lignes;
}

int vider(Carnet& carnet, QString* derniere_erreur, QStringList* echoues)
{
    // Files that failed during this pass: their later entries are counted as waiting without being
    // tried, which keeps each file's order.
    QSet<QString> arretes;
    int restants = 0;
    // A copy taken at the start: entries added during the pass wait for the next one.
    for (Entree e : carnet.lire()) {
        if (arretes.contains(e.chemin)) {
            ++restants;
            continue;
        }
        QString erreur;
        // The callback stores the count in the entry under the notebook lock, so after a crash the
        // next pass still has the count this entry needs.
        const AjoutUnique r = ajouter_lignes_une_fois(
            e.chemin, e.lignes, e.avant, [&](int n) { return carnet.noter_avant(e.id, n); }, &erreur, e.entete);
        // Any outcome other than Echec removes the entry below.
        if (r == AjoutUnique::Echec) {
            arretes.insert(e.chemin);
            ++restants;
            if (derniere_erreur)
                *derniere_erreur = erreur;
            continue;
        }
        // Should this fail, the entry stays with its count noted: the next pass finds it there.
        carnet.retirer(e.id);
    }
    if (echoues)
        *echoues = QStringList(arretes.cbegin(), arretes.cend());
    return restants;
}

// The thread's state lives as long as the thread: a program that ends while a write hangs on
// the network leaves it behind rather than wait.
struct EtatEnvoi {
    std::mutex m;
    std::condition_variable cv;
    bool demande = true; // a first pass at once: what an earlier run left
    bool fin = false;
    // True while vider runs with the mutex released.
    bool en_cours = false;
    // Set by the thread as it leaves its loop; terminer waits on it before joining.
    bool arrete = false;
    // Finished passes; attendre_passe waits for this count to reach a target.
    int passes = 0;
    int restants = 0;
    QStringList echoues; // the files the last pass could not write
};

Envoi::Envoi(const QString& dossier, int reprise_ms)
    : j(dossier)
{
    auto etat = std::make_shared<EtatEnvoi>();
    // Read once here so en_attente has an answer before the first pass ends.
    etat->restants = int(j.lire().size());
    partage = etat;
    // The thread holds its own copy of the Carnet and a share of the state, never this, so a
    // detached thread can outlive the Envoi without touching it.
    fil = std::thread([etat, carnet = j, reprise = reprise_ms]() mutable {
        std::unique_lock<std::mutex> g(etat->m);
        while (!etat->fin) {
            // Sleeps only when no pass was asked for; a wake by notify, timer or spuriously is
            // sorted out by the checks below.
            if (!etat->demande)
                etat->cv.wait_for(g, std::chrono::milliseconds(reprise));
            if (etat->fin)
                break;
            // A timer wake with nothing waiting runs no pass.
            const bool faire = etat->demande || etat->restants > 0;
            etat->demande = false;
            if (!faire)
                continue;
            etat->en_cours = true;
            // The mutex is released for the pass, so demander and en_attente never wait on the
            // network.
            g.unlock();
            QStringList echoues;
            const int r = vider(carnet, nullptr, &echoues);
            g.lock();
            etat->en_cours = false;
            etat->restants = r;
            etat->echoues = echoues;
            ++etat->passes;
            etat->cv.notify_all();
        }
        etat->arrete = true;
        etat->cv.notify_all();
    });
}

Envoi::~Envoi()
{
    // terminer(0) waits for no last pass: the thread is only told to stop.
    terminer(0);
}

void Envoi::demander()
{
    std::lock_guard<std::mutex> g(partage->m);
    partage->demande = true;
    partage->cv.notify_all();
}

int Envoi::en_attente() const
{
    std::lock_guard<std::mutex> g(partage->m);
    return partage->restants;
}

bool Envoi::refuse_dans(const QString& dossier) const
{
    std::lock_guard<std::mutex> g(partage->m);
    for (const QString& f : partage->echoues)
        if (!dossier.isEmpty() && f.startsWith(dossier))
            return true;
    return false;
}

int Envoi::attendre_passe(int attente_ms)
{
    std::unique_lock<std::mutex> g(partage->m);
    // A pass under way may have read the notebook before the last entry came.
    const int cible = partage->passes + (partage->en_cours ? 2 : 1);
    partage->demande = true;
    partage->cv.notify_all();
    if (partage->cv.wait_for(g, std::chrono::milliseconds(attente_ms), [&] { return partage->passes >= cible; }))
        return partage->restants;
    // Not done in time: what the notebook holds now.
    return int(j.lire().size());
}

int Envoi::terminer(int attente_ms)
{
    // After an earlier terminer the thread is already joined or detached; only the count is
    // returned.
    if (!fil.joinable())
        return en_attente();
    // The count it returns is not used: the one below is taken after the thread is told to stop.
    if (attente_ms > 0)
        attendre_passe(attente_ms);
    std::unique_lock<std::mutex> g(partage->m);
    partage->fin = true;
    partage->cv.notify_all();
    // A pass that hangs on the network is left to finish alone; what it was writing counts as
    // still waiting (the notebook holds it until it landed).
    const bool arrete = partage->cv.wait_for(g, std::chrono::milliseconds(200), [&] { return partage->arrete; });
    // A thread still in a pass has a stale restants, so the notebook itself is counted: it holds
    // every entry not yet removed.
    const int r = arrete ? partage->restants : int(j.lire().size());
    g.unlock();
    // A detached thread keeps the shared state alive through its own shared_ptr.
    if (arrete)
        fil.join();
    else
        fil.detach();
    return r;
}

Envoi& envoi()
{
    // Made at the first call and destroyed at exit, where ~Envoi stops the thread without a last
    // pass.
    static Envoi e;
    return e;
}

} // namespace attente
