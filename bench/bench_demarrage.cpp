// Start-up of the program against a bare full-screen Qt Widgets window: each is started in turn,
// many times, up to its first painted window (both end there, on the benchmark's variable).
// Prints the median of the time ratios of each pair and the peak memory of each program.
// Then the program with 100 groups (no .PAR files) against the program with one, both from
// copies of the installation folder.
//   bench_demarrage [runs] [platform]     platform: offscreen (default) or xcb (needs DISPLAY)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Mesure {
    double ms = 0;
    long kio = 0; // peak resident memory
    bool ok = false;
};

double maintenant_ms()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Mesure lancer(const char* programme)
{
    Mesure m;
    char* arguments[] = { const_cast<char*>(programme), nullptr };
    pid_t pid = 0;
    const double debut = maintenant_ms();
    if (posix_spawn(&pid, programme, nullptr, nullptr, arguments, environ) != 0)
        return m;
    int statut = 0;
    rusage usage {};
    if (wait4(pid, &statut, 0, &usage) != pid)
        return m;
    m.ms = maintenant_ms() - debut;
    m.kio = usage.ru_maxrss;
    m.ok = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    return m;
}

// A copy of the installation folder beside a groups folder holding `groupes` empty groups.
std::string installation_avec_groupes(const std::filesystem::path& racine, int groupes)
{
    namespace fs = std::filesystem;
    std::string dossier = "g";
    dossier += std::to_string(groupes);
    const fs::path base = racine / dossier;
    const fs::path programme = fs::path(PROGRAMME_ZUMI).parent_path();
    fs::create_directories(base / "_groupes");
    fs::copy(programme, base / "zumi", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (int i = 0; i < groupes; ++i) {
        char nom[16];
        std::snprintf(nom, sizeof nom, "GROUPE%02d.DAT", i);
        std::ofstream(base / "_groupes" / nom, std::ios::binary) << std::string(792, ' ');
    }
    return (base / "zumi" / fs::path(PROGRAMME_ZUMI).filename()).string();
}

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

int main(int argc, char** argv)
{
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const char* plateforme = argc > 2 ? argv[2] : "offscreen";
    setenv("QT_QPA_PLATFORM", plateforme, 1);
    setenv("ZUMI_BANC_QUITTER_APRES_AFFICHAGE", "1", 1);
    const char* nue = FENETRE_NUE;
    const char* zumi = PROGRAMME_ZUMI;

    // One start of each first, so that both find their libraries in the cache.
    if (!lancer(nue).ok || !lancer(zumi).ok) {
        std::fprintf(stderr, "a program did not start and end by itself\n");
        return 1;
    }
    std::vector<double> t_nue, t_zumi, ratios, m_nue, m_zumi;
    for (int i = 0; i < tours; ++i) {
        // Alternate which one goes first, so that neither always follows the other.
        const bool nue_avant = i % 2 == 0;
        const Mesure a = lancer(nue_avant ? nue : zumi);
        const Mesure b = lancer(nue_avant ? zumi : nue);
        const Mesure& n = nue_avant ? a : b;
        const Mesure& z = nue_avant ? b : a;
        if (!n.ok || !z.ok) {
            std::fprintf(stderr, "run %d failed\n", i);
            return 1;
        }
        t_nue.push_back(n.ms);
        t_zumi.push_back(z.ms);
        ratios.push_back(z.ms / n.ms);
        m_nue.push_back(double(n.kio));
        m_zumi.push_back(double(z.kio));
    }
    const double pic_nue = *std::max_element(m_nue.begin(), m_nue.end());
    const double pic_zumi = *std::max_element(m_zumi.begin(), m_zumi.end());
    std::printf("platform %s, %d runs of each, alternated\n", plateforme, tours);
    std::printf("%-14s %12s %16s %16s\n", "", "median ms", "median peak MB", "highest peak MB");
    std::printf(
        "%-14s %12.1f %16.1f %16.1f\n", "bare window", mediane(t_nue), mediane(m_nue) / 1024, pic_nue / 1024);
    std::printf(
        "%-14s %12.1f %16.1f %16.1f\n", "zumi", mediane(t_zumi), mediane(m_zumi) / 1024, pic_zumi / 1024);
    std::printf("median of the ratios zumi / bare: %.2f   (goal <= 1.30)\n", mediane(ratios));
    std::printf("peak memory zumi - bare (medians): %+.1f MB   (goal <= +10)\n",
        (mediane(m_zumi) - mediane(m_nue)) / 1024);

    char modele[] = "/tmp/bench_demarrage_XXXXXX";
    if (!mkdtemp(modele))
        return 1;
    const std::string un = installation_avec_groupes(modele, 1);
    const std::string cent = installation_avec_groupes(modele, 100);
    lancer(un.c_str());
    lancer(cent.c_str());
    std::vector<double> t_un, t_cent, ratios_groupes;
    for (int i = 0; i < tours; ++i) {
        const bool un_avant = i % 2 == 0;
        const Mesure a = lancer(un_avant ? un.c_str() : cent.c_str());
        const Mesure b = lancer(un_avant ? cent.c_str() : un.c_str());
        const Mesure& u = un_avant ? a : b;
        const Mesure& c = un_avant ? b : a;
        if (!u.ok || !c.ok) {
            std::fprintf(stderr, "run %d with groups failed\n", i);
            return 1;
        }
        t_un.push_back(u.ms);
        t_cent.push_back(c.ms);
        ratios_groupes.push_back(c.ms / u.ms);
    }
    std::filesystem::remove_all(modele);
    std::printf(
        "zumi with 1 group %.1f ms, with 100 groups %.1f ms (medians)\n", mediane(t_un), mediane(t_cent));
    std::printf(
        "median of the ratios 100 groups / 1 group: %.3f   (goal <= 1.05)\n", mediane(ratios_groupes));
    return 0;
}
