#pragma once
#include "framework/CommandWithUpdateHint.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Reads a SMILES text into the document under the tree root ("Insert String"), with 3D
// coordinates from the SMILES reader. An empty text fails without a message; a reader failure
// carries the reader's message.
class CmdEditSmiles : public Veltrane::Command {
public:
    explicit CmdEditSmiles(CString smiles) : smiles_(std::move(smiles)) {}
    CmdEditSmiles(const CmdEditSmiles&) = default;
    CmdEditSmiles& operator=(const CmdEditSmiles&) = default;
    ~CmdEditSmiles() override;

    // The whole text is the SMILES; a null text gives an empty one. Never null.
    static CmdEditSmiles* Create(const char* text);

    const CString& GetSmiles() const { return smiles_; }
    bool IsSuitable(const Veltrane::ChemDoc*) const override { return true; }
    Veltrane::Command* Copy() const override { return new CmdEditSmiles(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CString smiles_;
};

// Places a fragment that arrives as a text block, as when one is dropped into the view ("Drop
// Fragment"). The block holds the drop point P, the fragment's reference offset Q (two points),
// the orientation M (a matrix), the length n of the file text, any characters up to and with the
// first "[", and then exactly n characters of MOL (format 0) or Tripos (format 1) text. Points
// and matrix are in the text form of the geometry library's stream operators.
//
// The fragment is read into a document of its own; it must be one molecule with atoms. The point
// C + Q (C its centre) lands on P, and the fragment turns by M as seen in the view: each atom goes
// to (position - C) R + P - Q R with R = M V^-1, translations left out of M and of the view V.
// Every atom gets the command's display style; the molecule then moves under the tree root.
class CmdDropFragment : public CommandWithUpdateHint {
public:
    // Fixed underlying type: a host may pass any value, which then reads nothing.
    enum FragmentFormat : int { MolFormat = 0, TriposFormat = 1 };

    explicit CmdDropFragment(const CString& text);
    CmdDropFragment(const CString& text, FragmentFormat format);
    CmdDropFragment(const CString& text, int atomStyle);
    CmdDropFragment(const CString& text, FragmentFormat format, int atomStyle);
    CmdDropFragment(const CmdDropFragment&) = default;
    CmdDropFragment& operator=(const CmdDropFragment& other);
    ~CmdDropFragment() override;

    // The whole text is the fragment block, format 0, style 1. Never null.
    static CmdDropFragment* Create(const char* text);

    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override { return new CmdDropFragment(*this); }
    // False without a message for an unreadable block (also a length that is negative or longer
    // than the text after "["), a format other than 0 and 1, or a result that is not exactly one
    // molecule with atoms; a reader failure carries the reader's message. Nothing changes then.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CString text_;
    FragmentFormat format_ = MolFormat;
    int atomStyle_ = 1;
};

} // namespace Veltrane_Commands
