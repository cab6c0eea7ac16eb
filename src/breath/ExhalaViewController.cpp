#include "breath/ExhalaViewController.h"

std::shared_ptr<ExhalaViewController> ExhalaViewController::init() {
  return std::shared_ptr<ExhalaViewController>(new ExhalaViewController());
}
