// axe-core over every page state, forced colours.
import { axeOverEveryState } from './support/axe_check.mjs';

axeOverEveryState('forced colours');
