#pragma once
// Creates one pharmacophore feature (point, centroid, vector, plane, aromatic ring, acceptor,
// donor, shape, query atom or bond, distance, angle, dihedral, location, exclusion sphere, point
// offset, line or plane normal) from the selection and files it under a query: the selected
// query, else the first query under the root, else a new one. Grammar: docs/pharmacophore.md.
#include "platform/model/core/Command.h"

namespace Veltrane {
class Object;
class OrdCollection;
class Query;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

class CmdCreateFeature : public Veltrane::Command {
public:
    // The numbers a parameter text gives: a range (first, second), a lone number (second 0), or a
    // number with a percent sign.
    struct FeatureValue {
        float first = 0.0f;
        float second = 0.0f;
        bool percent = false;
    };

    CmdCreateFeature() = default;
    CmdCreateFeature(const CString& type, const CString& parameter, const CString& label);
    CmdCreateFeature(const CmdCreateFeature& other) = default;
    CmdCreateFeature& operator=(const CmdCreateFeature& other) = default;
    ~CmdCreateFeature() override;

    // "TYPE[ PARAMETER]": the type is the text before the first blank, the parameter the rest
    // from that blank on.
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    UpdateHint GetUpdateHint() const override;

    // Reads a parameter text: two numbers separated by blanks and/or one hyphen give a range;
    // else a number, optionally followed by "%"; else nothing (all 0). Numbers that are not
    // finite 32-bit floats are not numbers.
    static FeatureValue ParseFeatureValue(const CString& text);

    const CString& GetType() const { return type_; }
    const CString& GetParameter() const { return parameter_; }
    const CString& GetLabel() const { return label_; }

protected:
    // The topmost ancestor of the object below the tree root (the object itself when it lies
    // directly below the root).
    Veltrane::Object* FindParentUnderRoot(Veltrane::Object* object) const;
    // Moves what the feature hangs from (and, for planes, what it watches) under the query.
    void AttachToQuery(Veltrane::Object* feature, Veltrane::Query* query, bool watchedItems) const;

private:
    CString type_;
    CString label_;
    CString parameter_;
};

} // namespace Veltrane_Commands
