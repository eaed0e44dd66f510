/*
 * Adds property or custom text labels to the objects of one class, or deletes annotations attached
 * to objects of that class. Create parses the text form into a class type, a property name and a
 * custom text, and Do chooses between the two jobs by whether the property name is empty. Running
 * the command leaves these settings alone but can add a bit to the update hint, so the hint is
 * complete only after Do.
 */
#include "labels/CmdLabel.h"

#include <string>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using detail::ModelCast;
using detail::RootOf;
using Veltrane::Annotation;
using Veltrane::AnnotationProperty;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeRoot;

namespace {

// Limit for the class word and the property word alike; a word of exactly 255 characters still
// passes.
constexpr size_t kMaxWordLength = 255;

// The prefix the custom text follows: "CLASS CustomText ".
constexpr size_t kCustomKeywordSpan = 12;

} // namespace

// Doubles as the marker for custom labels: AddLabels compares the property name with it, case
// included, so Create has to store exactly this text.
const char* const CmdLabel::CustomTextName = "Custom text";

CmdLabel::CmdLabel()
    : classType_(0), font_(Veltrane::Font::DefaultFont), color_(Common::Color::Green()), updateHint_(HintContent)
{
}

CmdLabel::CmdLabel(const CString& propertyName, unsigned short classType, const CString& text,
                   const Veltrane::Font& font, const Common::Color& color)
    : propertyName_(propertyName), text_(text), classType_(classType), font_(font), color_(color),
      updateHint_(HintContent)
{
}

CmdLabel::CmdLabel(const CmdLabel& other) = default;

// Takes over the gathered hint bits as well, unlike Copy.
CmdLabel& CmdLabel::operator=(const CmdLabel& other)
{
    propertyName_ = other.propertyName_;
    text_ = other.text_;
    classType_ = other.classType_;
    font_ = other.font_;
    color_ = other.color_;
    updateHint_ = other.updateHint_;
    return *this;
}

CmdLabel::~CmdLabel() = default;

CmdLabel* CmdLabel::Create(const char* text)
{
    const std::string input(text ? text : "");
    detail::TextReader in(input.c_str());
    CString className, propertyName;
    if (!in.Word(className) || className.GetLength() > int(kMaxWordLength)) return nullptr;
    // The second word may be missing; the property name then stays empty and the command becomes a
    // removal.
    if (in.Word(propertyName) && propertyName.GetLength() > int(kMaxWordLength)) return nullptr;
    CString custom;
    if (propertyName.CompareNoCase("CustomText") == 0) {
        propertyName = CustomTextName;
        // The span of 12 is a blank, the ten letters of the keyword and another blank. For "Atom
        // CustomText My site" the start is 4 + 12 = 16 and the text is "My site". The count relies
        // on no leading blank and on single blanks around the keyword.
        const size_t start = size_t(className.GetLength()) + kCustomKeywordSpan;
        if (start < input.size()) custom = CString(input.substr(start).c_str());
    }
    const uint16_t type = Object::FindClassTypeCommon(className);
    if (!type) return nullptr;
    return new CmdLabel(propertyName, type, custom, Veltrane::Font::DefaultFont, Common::Color::Green());
}

Command::UpdateHint CmdLabel::GetUpdateHint() const { return UpdateHint(updateHint_); }

bool CmdLabel::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // At least one geometric object must apply and the two counts must differ: 3 geometric objects
    // with 3 annotations are not suitable, 5 with 3 are.
    const int geometric = root->GetApplicableCount(Veltrane::Geometric::classType, 0);
    return geometric >= 1 && geometric != root->GetApplicableCount(Annotation::classType, 0);
}

// Goes through the constructor, so the copy starts again from HintContent without bits gathered by
// earlier removals.
Command* CmdLabel::Copy() const { return new CmdLabel(propertyName_, classType_, text_, font_, color_); }

bool CmdLabel::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    return propertyName_.IsEmpty() ? RemoveLabels(*root) : AddLabels(*root);
}

bool CmdLabel::AddLabels(TreeRoot& root)
{
    OrdCollection objects;
    root.GetApplicableObjects(objects, classType_, false);
    // An empty set is the one failing case; the loop below may skip objects and still end in true.
    if (objects.GetSize() == 0) return false;
    const bool custom = propertyName_ == CustomTextName;
    for (Object* object : objects) {
        if (!object->IsA(Veltrane::Geometric::classType)) continue;
        AnnotationProperty* label = AnnotationProperty::Create(object, propertyName_, color_, custom);
        if (!label) continue;
        label->SetFont(font_);
        label->SetLabel(text_);
    }
    return true;
}

bool CmdLabel::RemoveLabels(TreeRoot& root)
{
    OrdCollection annotations;
    root.GetApplicableObjects(annotations, Annotation::classType, false);
    if (annotations.GetSize() == 0) return false;
    // Resolved again one by one: an annotation under one deleted before is gone by its turn.
    std::vector<Veltrane::OIV> refs;
    refs.reserve(size_t(annotations.GetSize()));
    for (Object* object : annotations) refs.emplace_back(object);
    for (const Veltrane::OIV& ref : refs) {
        auto* annotation = ModelCast<Annotation>(ref.GetObjectA(&root));
        if (!annotation) continue;
        const Veltrane::TreeNode* parent = annotation->GetParent();
        // Only the direct parent counts, so an annotation further down below an object of the
        // class stays.
        if (!parent || !parent->IsA(classType_)) continue;
        delete annotation;
        // Set only once something is really deleted, and kept for later runs of this same command.
        updateHint_ |= HintTreeStructure;
    }
    return true;
}

CString CmdLabel::GetName() const { return "Label"; }

} // namespace Veltrane_Commands
