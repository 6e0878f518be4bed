#include "app/run.h"

int main() {
    tarvel::run();
}
