#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "host/CommandRegistry.h"
#include "platform/model/core/ChemDoc.h"

// Runs host scripts on a document, one line at a time, and prints one transcript line per step.
//
// A line is a command (`Keyword text`, made by the keyword's factory, asked IsSuitable and
// applied through the document) or a directive (`.count`, `.list`, `.view`, `.load`, `.fixture`,
// `.let`, `.table`, `.new`). Blank lines and lines starting with `#` are skipped; every other line takes the next
// step number. An unknown keyword, directive or name sets the status to 1; the run goes on.
//
// `.let NAME = SELECTOR` names an object so that later command lines refer to it as `$NAME`
// (replaced by the object's id in hexadecimal) instead of by an object number, which any change
// to a fixture would shift. SELECTOR is a label path from the tree root, steps separated by "/"
// and the whole path in double quotes when a label holds blanks (`"Molecule 1/C1"`), or
// `selected CLASS [N]`, the N-th selected object of the class in tree order (N from 1).
// `$OUTDIR` (unless bound by `.let`) stands for a directory for the files a script writes
// (see OutputDirectory).
class ScriptRunner {
public:
    // Finds the factory of a keyword; null when the keyword is unknown.
    typedef std::function<CommandFactory(const std::string& keyword)> FactoryLookup;

    // Runs on a new document of its own.
    ScriptRunner();
    // Runs on the caller's document, with the registry's keywords or with those of `lookup`.
    explicit ScriptRunner(Veltrane::ChemDoc& doc, FactoryLookup lookup = &CommandRegistry::Find);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;
    ~ScriptRunner();

    Veltrane::ChemDoc& GetDocument() { return *doc_; }

    // Each returns the status so far: 0, or 1 once a line was not understood.
    int Run(std::istream& script, std::ostream& out);
    int RunText(const std::string& text, std::ostream& out);
    int RunLine(const std::string& line, std::ostream& out);
    int GetStatus() const { return status_; }

    // Reads a structure file into the document through the import services and prints the
    // outcome; false when nothing was read.
    bool LoadStructure(const std::string& path, std::ostream& out);

private:
    void RunCommand(const std::string& keyword, const std::string& text, std::ostream& out);
    void RunDirective(const std::string& name, const std::string& text, std::ostream& out);
    // `.new`: a new, empty document takes the place of the current one; the names are forgotten,
    // vhost's clipboard stays.
    void NewDocument(std::ostream& out);
    // `.table PAGE [N]`: the data-table page's columns (name, width, hidden) and up to N rows of
    // its shown cells.
    void PrintTable(const std::string& text, std::ostream& out);
    void CountObjects(const std::string& text, std::ostream& out);
    void ListObjects(const std::string& text, std::ostream& out);
    // `.view` prints the camera and, where they differ from a new document's, the view state,
    // the other views, the clipping planes and the view options; `.view open` opens another
    // view, `.view save` saves the camera as the home view.
    void ViewDirective(const std::string& text, std::ostream& out);
    void PrintView(std::ostream& out) const;
    void BindName(const std::string& text, std::ostream& out);
    // Replaces every `$NAME` of a command text by the named object's id; false (with `unknown`
    // set) for a name that was never bound.
    bool SubstituteNames(std::string& text, std::string& unknown) const;
    // What `$OUTDIR` stands for: $VHOST_OUTDIR, else a new directory under $TMPDIR (or /tmp)
    // made on first use and kept, so that a script never writes into the directory it runs in.
    std::string OutputDirectory() const;

    boost::shared_ptr<Veltrane::ChemDoc> ownDoc_;
    Veltrane::ChemDoc* doc_;
    FactoryLookup lookup_;
    std::map<std::string, uint64_t> names_;   // `.let` names and the 64-bit ids they stand for
    mutable std::string outputDir_;
    int step_ = 0;
    int status_ = 0;
};
