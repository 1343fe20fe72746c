/*
 * Copies the texts and the callback into a cancelable alert, so the AndroidDialog itself may be a
 * short-lived local.
 */
#include "src/shell/permissions/AndroidDialog.h"

#include "engine/device/DevicePlatform.h"

void AndroidDialog::ShowDialog() {
    engine::AlertDialog dialog;
    dialog.title = mTitle;
    dialog.message = mMessage;
    dialog.positiveText = mYes;
    dialog.cancelable = true;
    dialog.onPositive = onYes;
    engine::DevicePlatform::dialogs().ShowAlert(std::move(dialog));
}
