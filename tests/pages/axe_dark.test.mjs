// axe-core over every page state, dark.
import { axeOverEveryState } from './support/axe_check.mjs';

axeOverEveryState('dark');
