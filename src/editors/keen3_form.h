#pragma once

#include "editor_form.h"
#include "window_design.h"

namespace quillrank {

struct app_context;

extern const window_design keen3_form_design;

// The episode 3 editor: names and scores, nothing more.
class keen3_form : public editor_form {
    Q_OBJECT

public:
    explicit keen3_form(app_context &ctx);

private:
    void on_load();
};

} // namespace quillrank
