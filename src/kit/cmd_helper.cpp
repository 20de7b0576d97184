/*
 * Runs a program synchronously and reports through a callback or an exception.
 */
#include "kit/cmd_helper.h"

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/services/process_runner.h"

namespace WexaKit {

void CMDHelper::RunCommand(const std::string& exePath, const std::string& param,
                           const std::function<void()>& callback, bool isSilent) {
  Log::Info(exePath + " " + param);
  ProcessOptions options;
  options.program = exePath;
  options.arguments = ProcessRunner::SplitArguments(param);
  options.workingDirectory = Application::persistentDataPath();
  options.silent = isSilent;
  ProcessResult result = ProcessRunner::Run(options);
  // Only a failed start throws. The exit status is not looked at, so the callback also runs after
  // a program that ended with an error.
  if (!result.started) throw std::runtime_error(result.error);
  if (callback) {
    Log::Info("Callback1");
    callback();
  }
}

}  // namespace WexaKit
