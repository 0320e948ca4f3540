/*
 * Turns the argument list into SimOptions in one pass from left to right, with compound values cut
 * up by Split and their numbers read by ToInt. The first wrong option ends the pass with a message
 * in error and leaves the options partly filled, so they are usable only when the result is true.
 * Settings that concern all controllers are applied after the loop, which makes the position of
 * --demo irrelevant. The usage text is written by hand, so a change to the accepted syntax has to
 * be made there too.
 */
#include "testing/simulator/tavosim_options.h"

#include <charconv>

namespace tavo::simulator {
namespace {

// Accepts a string only when all of it is a decimal number in the range of int. from_chars allows
// a leading '-' but no '+' or blank, and the end test refuses "12x". In that case v has already
// become 12, so callers must not use v after false; an overflow leaves it unchanged.
bool ToInt(const std::string& s, int& v) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

// Empty fields are kept: "1:36::::01" gives six parts, three of them empty, so a field is known by
// its position. Even an empty string gives one empty part, which lets callers read element 0
// without a size test.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// "PP:MODEL[:VERSION[:PROGRAM[:CARDS[:LOADER]]]]", slot cards as "3/0/5"; an
// empty field keeps its default, so "1:36::::01" sets the loader type alone.
bool ParseController(const std::string& arg, ControllerConfig& c, std::string& error) {
    const std::vector<std::string> f = Split(arg, ':');
    // The peripheral number and the model are required, though here only the number is checked for
    // its form. The size test comes first, and the later fields are read only after their own size
    // tests.
    if (f.size() < 2 || f.size() > 6 || !ToInt(f[0], c.peripheral)) {
        error = "--controller wants PP:MODEL[:VERSION[:PROGRAM[:CARDS[:LOADER]]]], got " + arg;
        return false;
    }
    c.model = f[1];
    if (f.size() > 2 && !f[2].empty()) c.version = f[2];
    if (f.size() > 3 && !f[3].empty()) c.programName = f[3];
    if (f.size() > 4 && !f[4].empty()) {
        // A slot cannot be left blank: "3//5" has an empty middle part, which ToInt refuses. The
        // codes are appended in slot order.
        for (const std::string& card : Split(f[4], '/')) {
            int code = 0;
            if (!ToInt(card, code)) {
                error = "Card codes are numbers separated by '/': " + f[4];
                return false;
            }
            c.slotCards.push_back(code);
        }
    }
    // Checked with the other values when the controller is added.
    if (f.size() > 5) c.loaderType = f[5];
    return true;
}

// "PP:KIND[=VALUE]" with KIND silent, delay=MS or MIN-MAX, fragments=SIZE[/GAPMS],
// noise=TEXT, bad-checksum, error, other=PP, truncate=N, replies=N.
bool ParseFault(const std::string& arg, std::map<int, Faults>& faults, std::string& error) {
    // Only the first ':' and, after it, the first '=' divide the argument, so a value may contain
    // both: "5:noise=a:b=c" is peripheral 5, kind noise, value "a:b=c".
    const std::size_t colon = arg.find(':');
    int pp = 0;
    if (colon == std::string::npos || !ToInt(arg.substr(0, colon), pp)) {
        error = "--fault wants PP:KIND[=VALUE], got " + arg;
        return false;
    }
    const std::string rest = arg.substr(colon + 1);
    const std::size_t eq = rest.find('=');
    const std::string kind = rest.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : rest.substr(eq + 1);
    // The map entry is created on first use and found again later, so repeated --fault options for
    // one peripheral add up: "5:delay=100" and "5:bad-checksum" both hold. A second delay replaces
    // the first.
    Faults& f = faults[pp];
    int n = 0;
    // Several kinds test their value in the same condition as their name. When the value does not
    // fit, as in "other=100" or "truncate=x", no branch matches and the last else reports the
    // whole text as an unknown fault.
    if (kind == "silent") f.silent = true;
    else if (kind == "bad-checksum") f.badChecksum = true;
    else if (kind == "error") f.errorAnswer = true;
    else if (kind == "noise" && !value.empty()) f.noise = value;
    else if (kind == "delay") {
        // "MS", or "MIN-MAX" for a delay drawn anew for each reply.
        const std::vector<std::string> p = Split(value, '-');
        int most = 0;
        // "100-500" gives n = 100 and most = 500; equal ends are allowed, reversed ones are not.
        // "-5" splits into an empty part and "5", so it fails at the empty first part. The second
        // part is read only when it exists.
        if (p.size() > 2 || !ToInt(p[0], n) || n < 0 || (p.size() == 2 && (!ToInt(p[1], most) || most < n))) {
            error = "delay wants MS or MIN-MAX, got " + value;
            return false;
        }
        f.delay = std::chrono::milliseconds(n);
        // A single value is stored as both ends of the range: "200" gives 200 to 200.
        f.delayMax = std::chrono::milliseconds(p.size() == 2 ? most : n);
    }
    else if (kind == "other" && ToInt(value, n) && n >= 0 && n <= 99) f.otherPeripheral = n;
    else if (kind == "truncate" && ToInt(value, n) && n >= 0) f.truncateTo = n;
    else if (kind == "replies" && ToInt(value, n) && n > 0) f.replies = n;
    else if (kind == "fragments") {
        // "8/20" means pieces of 8 with a gap of 20 ms; "8" alone leaves the gap at 0. The size
        // must be positive before it is converted to an unsigned type.
        const std::vector<std::string> p = Split(value, '/');
        int gap = 0;
        if (!ToInt(p[0], n) || n <= 0 || (p.size() > 1 && !ToInt(p[1], gap))) {
            error = "fragments wants SIZE[/GAPMS], got " + value;
            return false;
        }
        f.fragmentSize = static_cast<std::size_t>(n);
        f.fragmentGap = std::chrono::milliseconds(gap);
    } else {
        error = "Unknown fault " + rest;
        return false;
    }
    return true;
}

}  // namespace

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options that take a value test this flag in their condition, so one standing last on the
        // line drops through to the final else, whose message therefore says "incomplete". It also
        // keeps args[++i] within the vector.
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--list-models") {
            out.listModels = true;
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--ignore-stdin") {
            out.watchStdin = false;
        } else if (a == "--controller" && hasValue) {
            ControllerConfig c;
            // The increment consumes the value, so the loop does not take it for an option. From
            // here on args[i] is the value while a still refers to the option, which the error
            // messages rely on.
            if (!ParseController(args[++i], c, error)) return false;
            out.controllers.push_back(c);
        } else if (a == "--fault" && hasValue) {
            if (!ParseFault(args[++i], out.faults, error)) return false;
        } else if (a == "--pace" && hasValue) {
            const std::vector<std::string> p = Split(args[++i], ':');
            int baud = 0;
            // The bits go straight into out.paceBits, which keeps its default of 10 when the
            // second part is absent: "9600" leaves 10, "9600:11" sets 11. Baud must be positive
            // before the cast, or a negative number would wrap to a huge rate.
            if (!ToInt(p[0], baud) || baud <= 0 || (p.size() > 1 && !ToInt(p[1], out.paceBits))) {
                error = "--pace wants BAUD[:BITS-PER-CHARACTER], got " + args[i];
                return false;
            }
            out.paceBaud = static_cast<std::uint32_t>(baud);
        } else if (a == "--modem") {
            out.modem = true;
        } else if (a == "--modem-pin" && hasValue) {
            // Each --modem-... option switches the modem on as well, so a plain --modem beside it
            // is not needed.
            out.modem = true;
            const std::vector<std::string> p = Split(args[++i], ':');
            out.modemConfig.pin = p[0];
            if (p.size() > 1) out.modemConfig.puk = p[1];
        } else if (a == "--modem-dial" && hasValue) {
            out.modem = true;
            const std::string& rule = args[++i];
            const std::size_t eq = rule.find('=');
            // A number is required but the result may be empty: "555=" stores an empty result for
            // 555, which the usage text lists as no answer. Giving the same number again replaces
            // its result.
            if (eq == std::string::npos || eq == 0) {
                error = "--modem-dial wants NUMBER=RESULT, got " + rule;
                return false;
            }
            out.modemConfig.dialResults[rule.substr(0, eq)] = rule.substr(eq + 1);
        } else if ((a == "--modem-guard" || a == "--modem-delay") && hasValue) {
            out.modem = true;
            // Both options share the parsing and the check; the conditional expression below
            // yields the field to assign. Zero is accepted.
            int ms = 0;
            if (!ToInt(args[++i], ms) || ms < 0) {
                error = a + " wants milliseconds, got " + args[i];
                return false;
            }
            (a == "--modem-guard" ? out.modemConfig.guardTime : out.modemConfig.answerDelay) =
                std::chrono::milliseconds(ms);
        } else if (a == "--log" && hasValue) {
            out.logPath = args[++i];
        } else {
            error = "Unknown or incomplete option " + a;
            return false;
        }
    }
    // Added before the next loop, so that the default controller gets the demo setting too.
    if (out.controllers.empty()) out.controllers.push_back(ControllerConfig {});
    for (ControllerConfig& c : out.controllers) c.moving = out.demo;
    return true;
}

// Adjacent literals form one string of static lifetime, so the caller has nothing to free. It ends
// with its own line feed, since main prints it without adding one.
const char* SimUsage() {
    return "Usage: tavosim [options]\n"
           "Opens a pseudo-terminal, prints its path on the first line and plays controllers on it\n"
           "until SIGTERM, SIGINT or the end of standard input.\n"
           "  --controller PP:MODEL[:VERSION[:PROGRAM[:CARDS[:LOADER]]]]  a controller (repeatable;\n"
           "        default 5:36). MODEL is a model code or name (--list-models), VERSION the firmware\n"
           "        (two digits, default 12), PROGRAM the program name (default DEMO), CARDS the card\n"
           "        code per expansion slot, e.g. 3/0/5, LOADER the loader type: the model type two\n"
           "        digits long that the controller gives the loader (\"VER\", \"10\") and names its\n"
           "        setup files by (default the model code, the type TSEND's shipped table knows it by).\n"
           "        An empty field keeps its default: 1:36::::99 sets the loader type alone\n"
           "  --fault PP:KIND[=VALUE]   silent, delay=MS, delay=MIN-MAX (a random delay for each\n"
           "        reply), fragments=SIZE[/GAPMS], noise=TEXT, bad-checksum, error, other=PP,\n"
           "        truncate=N, replies=N (only the next N replies)\n"
           "  --modem                   a Hayes/GSM modem in front of the controllers; a line \"drop\"\n"
           "        on standard input drops a connected call (NO CARRIER)\n"
           "  --modem-pin PIN[:PUK]     the SIM asks for this PIN (default PUK 12345678)\n"
           "  --modem-dial NUMBER=RESULT  result of dialling NUMBER: CONNECT 9600, BUSY, NO ANSWER,\n"
           "        NO CARRIER, NO DIALTONE, ERROR, or empty for no answer (default CONNECT 9600)\n"
           "  --modem-guard MS          escape guard time (default 1000)\n"
           "  --modem-delay MS          time from ATD to its result (default 0)\n"
           "  --pace BAUD[:BITS]        hold each reply byte for its character time (default 10 bits)\n"
           "  --demo                    registers move by themselves (counters, ramps, relays)\n"
           "  --log FILE|none           telegram log (default: standard error)\n"
           "  --ignore-stdin            keep running at the end of standard input\n"
           "  --list-models             print the memory-map block of every model and exit\n";
}

}  // namespace tavo::simulator
