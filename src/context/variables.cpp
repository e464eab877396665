/*
 * Looks names up in the private frames, the public variables and the memory variables, whose keys
 * are all stored in upper case, so a name must be upper-cased before it reaches find. The tables
 * hold pointers to variables owned elsewhere, apart from the memory variables, which live in
 * memory_. Bound accessors cache such pointers, and every change that could make one wrong or hide
 * it has to go through names_changed, or an accessor would go on reading the old variable.
 */
#include "context/variables.hpp"

#include <algorithm>
#include <cassert>

#include "runtime/error/error.hpp"
#include "runtime/fs/dos_name.hpp"

namespace kelv::ctx {

namespace {

[[noreturn]] void undefined(std::string_view name,
                            std::source_location where = std::source_location::current()) {
  rt::raise({.kind = rt::ErrorKind::Undefined,
             .description = "variable not found",
             .operation = {},
             .values = {std::string(name)}},
            where);
}

}  // namespace

Variables::Variables(Globals& g, ui::Toolkit& toolkit)
    : publics_{
          {"INCOLOR", &g.incolor},       {"STARTMODE", &g.startmode},   {"DBFFILE", &g.dbffile},
          {"INUSE", &g.inuse},           {"S_FOUND", &g.s_found},       {"C_FOUND", &g.c_found},
          {"GROUP_OPEN", &g.group_open}, {"ADDING", &g.adding},         {"SAVED", &g.saved},
          {"TITLE", &g.title},           {"PRNQUERY", &g.prnquery},     {"DRIVE", &g.drive},
          {"DRIVENUM", &g.drivenum},     {"PATH", &g.path},             {"HOMEDRIVE", &g.homedrive},
          {"HOMEPATH", &g.homepath},     {"STARTCOLOR", &g.startcolor}, {"FILT", &g.filt},
          {"OLD_GROUP", &g.old_group},   {"HELP_FOUND", &g.help_found}, {"HELPWORD", &g.helpword},
          {"FILTERED", &g.filtered},     {"VIDEOERROR", &g.videoerror}, {"NEWMODE", &g.newmode},
          {"SCR_BLANK", &g.scr_blank},   {"STARTERROR", &g.starterror}, {"MAINCOLOR", &g.maincolor},
          {"MENUCOLOR", &g.menucolor},   {"SHADOW", &g.shadow},         {"POPCOLOR", &g.popcolor},
          {"KOUNT", &g.kount},           {"LONGFORM", &g.longform},     {"VALUE", &toolkit},
      } {
  // Names count from 1 and the array from 0, so S_INDEX1 is s_index[0].
  for (std::size_t i = 0; i < std::size(g.s_index); ++i)
    publics_.emplace("S_INDEX" + std::to_string(i + 1), &g.s_index[i]);
}

rt::expr::Accessor Variables::bind(std::string_view name) {
  struct Found {
    std::uint64_t generation = 0;
    std::optional<VariableRef> variable;
    std::string scratch;
  };
  // The accessor keeps its own upper-case copy of the name, since the caller's view may be gone by
  // the time it is evaluated.
  return [this, upper = rt::dos_upper(name), found = Found{}]() mutable {
    if (found.generation != generation_) {
      found.variable = find(upper);
      found.generation = generation_;
    }
    // A failed search is cached too: until the generation changes, each evaluation raises again
    // without searching.
    if (!found.variable) undefined(upper);
    // Text made in scratch lasts only until this accessor is evaluated again.
    return found.variable->read(found.scratch);
  };
}

// Walks the frames from the back, so a private variable of an inner procedure hides the same name
// further out.
std::optional<VariableRef> Variables::find(std::string_view upper) {
  for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame)
    if (const VariableRef* v = (*frame)->find(upper)) return *v;
  if (auto p = publics_.find(upper); p != publics_.end()) return p->second;
  // Map entries stay at their address while others are added or removed, so this pointer holds
  // until the variable itself is erased.
  if (auto m = memory_.find(upper); m != memory_.end()) return VariableRef(&m->second);
  return std::nullopt;
}

VariableRef Variables::require(std::string_view name, std::source_location where) {
  const std::string upper = rt::dos_upper(name);
  std::optional<VariableRef> v = find(upper);
  if (!v) undefined(upper, where);
  return *v;
}

rt::ValueType Variables::type(std::string_view name) {
  const std::optional<VariableRef> v = find(rt::dos_upper(name));
  return v ? v->type() : rt::ValueType::Undefined;
}

rt::Value Variables::get(std::string_view name, std::source_location where) {
  return require(name, where).get();
}

// require does its own upper-casing; the second conversion is for the name shown in a type
// mismatch.
void Variables::assign(std::string_view name, const rt::Value& value, std::source_location where) {
  require(name, where).assign(value, rt::dos_upper(name), where);
}

// Redeclaring an existing name changes its value and perhaps its type, but not its address, so the
// generation moves only for a new entry. A private or public variable of the same name still hides
// the memory variable, because find reaches memory_ last.
void Variables::declare(std::string_view name, rt::Value value, std::source_location where) {
  std::string upper = rt::dos_upper(name);
  if (!value.defined())
    rt::raise({.kind = rt::ErrorKind::Expression,
               .description = "a memory variable needs a value",
               .operation = "PUBLIC",
               .values = {upper}},
              where);
  // Assigned in place, so what accessors found stays valid.
  if (memory_.insert_or_assign(std::move(upper), std::move(value)).second) names_changed();
}

void Variables::erase(std::string_view name) {
  // Accessors may still hold a pointer to the erased value; the new generation makes them search
  // again before they use it.
  if (memory_.erase(rt::dos_upper(name)) > 0) names_changed();
}

PrivateFrame::PrivateFrame(Variables& vars, std::initializer_list<Name> names) : vars_(vars) {
  for (const Name& n : names) {
    std::string upper = rt::dos_upper(n.name);
    assert(!find(upper) && "a name twice in one frame");
    names_.emplace_back(std::move(upper), n.variable);
  }
  // Registers the frame by address only after its names are filled in, so the object must stay
  // where it is until its destructor runs.
  vars_.frames_.push_back(this);
  vars_.names_changed();
}

PrivateFrame::~PrivateFrame() {
  assert(vars_.frames_.back() == this && "private frames end in the reverse order of their start");
  std::erase(vars_.frames_, this);
  // Makes accessors let go of this frame's variables, which may disappear as soon as the procedure
  // returns.
  vars_.names_changed();
}

const VariableRef* PrivateFrame::find(std::string_view upper) const {
  for (const auto& [name, variable] : names_)
    if (name == upper) return &variable;
  return nullptr;
}

}  // namespace kelv::ctx
